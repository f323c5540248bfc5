// What the summon panel shows of one run, as values: the question card made from a run's waiting
// question, the receipt line of an ended run with its mark and its Undo, the answer area (result cards,
// answer text, source chips, the follow-up offer), which pieces an ended or working run's layout holds,
// the working line and the number of placeholder rows, whether an answer is long, the titles of the
// files answer's remove button, the panel's springs, and the book of measured frames that the views
// share with the controller, with its memo of a files answer.
#pragma once

#include "OrvaneAgentUI/Panel/PanelFiles.h"
#include "OrvaneDesign/Conversation/QuestionCard.h"
#include "OrvaneDesign/Motion/Spring.h"
#include "OrvaneDesign/Reply/SourceLinks.h"
#include "OrvaneMachineUI/Runs/RunState.h"

#include <QEasingCurve>
#include <QLocale>

#include <functional>
#include <optional>

namespace orvane::agentui {

// The compact card of a run's waiting question.
struct PanelQuestion {
    // The picture at the card's head: a file's or folder's icon, an app's, or a symbol on a blue tile.
    struct Icon {
        enum class Kind { path, app, symbol };
        Kind kind = Kind::symbol;
        QString value;
        bool operator==(const Icon &) const = default;
    };

    static constexpr int itemLimit = 6;
    static constexpr int payloadLimit = 280;

    QUuid id;
    Icon icon;
    QString title;
    QString subtitle; // the undo note, else the reason, else empty
    QString confirm;
    QString decline;
    bool isDestructive = false;
    std::optional<QString> confirmSymbol; // "trash", "power" or none
    bool returnConfirms = false;
    QList<design::QuestionCard::Item> items;
    int moreItems = 0;
    std::optional<QString> reason; // none when it already serves as the subtitle
    std::optional<QString> payload;
    QList<Outbound> outbound;
    std::optional<QString> whoSeesAddress;

    static PanelQuestion make(const machineui::RunState::Question &question,
                              const QLocale &locale = QLocale());
    static std::optional<QString> confirmSymbolOf(const ApprovalRequest &request);
    static Icon iconOf(const ApprovalRequest &request);

    // The payload as the card lists it: cut to 280 characters with "…", and ending in "…" whenever
    // changes are left unlisted.
    std::optional<QString> payloadPreview() const;
    // The destinations are drawn with their icons: for several services, or for the preview of what
    // would be sent that stands in for them when the request names none.
    bool destinationIcons() const;
    // The confirm button is drawn; otherwise "Review in Orvane" takes its place.
    bool canConfirm() const;
    // "And 3 more: see them all in Orvane"; empty when every change is listed.
    QString moreLine(const QLocale &locale = QLocale()) const;

    bool operator==(const PanelQuestion &) const = default;
};

// The one-line receipt of an ended run.
struct PanelReceipt {
    enum class Mark { done, putBack, failed, question };

    Mark mark = Mark::done;
    QString title;
    QString detail;
    bool offersUndo = false;
    QStringList landing; // where files put back from the Trash land

    // The receipt row of an ended run: the Trash line when it has one, nothing for an answered run that
    // has an answer to show, else the run's headline.
    static std::optional<PanelReceipt> of(const machineui::RunState &run, const QLocale &locale);
    // A receipt that is undoable or restorable, while the put back may still start.
    static bool undoRule(const machineui::RunState &run);
    static QString symbolOf(Mark mark);

    bool operator==(const PanelReceipt &) const = default;
};

// The answer area of a run: its result cards, its answer text, the chips of its sources and the
// follow-up offer, each present only when it has something to show.
struct PanelAnswer {
    struct Card {
        RichResult result; // with the settings put back: settings read as undone, a balance as put back
        QString answer; // a quiet run's answer, which its card carries; empty otherwise
        bool operator==(const Card &) const = default;
    };

    QList<Card> cards;
    QString text; // the put-back sentences, or the answer without its source lines; empty: none
    bool copies = false; // the text is the run's answer and offers Copy
    QList<design::SourceChipItem> sources;
    std::optional<ReplyOffer> offer; // only on the conversation's newest run, once it ended with one
    bool offerEnabled = false; // greyed while any run of the model works

    // `thread`: the conversation's run ids, oldest first; `modelWorking`: whether any run works.
    static PanelAnswer of(const machineui::RunState &run, const QList<QUuid> &thread, bool modelWorking,
                          const EncyclopediaDomains &domains);
    bool isEmpty() const { return cards.isEmpty() && text.isEmpty() && sources.isEmpty() && !offer; }
    bool operator==(const PanelAnswer &) const = default;
};

// Which pieces an ended or a working run shows, top to bottom: the receipt line or the working line,
// then the answer area or the placeholder rows, then (ended) the list of what it changed.
struct PanelRunLayout {
    // Changes listed before the list folds.
    static constexpr int changeLimit = 4;

    std::optional<PanelReceipt> receipt;
    bool workingLine = false;
    bool answer = false;
    bool changes = false;
    int placeholders = 0; // rows; 0 when none show
    double heldHeight
        = 0; // what the area keeps at least: a working run's lists' height until it shows a result

    // A run that moved files to the Trash shows its receipt only; otherwise its answer when it has one
    // to show, then its changes when it has a receipt and changed something.
    static PanelRunLayout ended(const machineui::RunState &run, const QLocale &locale);
    // The working line over the answer so far (anything shown or any answer text, even blank), else over
    // placeholder rows; until the run shows a result it holds `listHeight`, the height the lists had, and
    // its placeholder rows fill it.
    static PanelRunLayout working(const machineui::RunState &run, double listHeight);
    bool operator==(const PanelRunLayout &) const = default;
};

// The panel's springs and fades. Under reduced motion the content spring gives way to a quick one
// without overshoot and the transitions become plain fades.
struct PanelMotion {
    PanelMotion() = delete;

    static constexpr design::Spring content { 0.42, 0.86 };
    static constexpr design::Spring snap { 0.24, 1.0 };
    static constexpr design::Spring reduced { 0.18, 1.0 };
    static constexpr design::Spring removal { 0.2, 1.0 };
    static constexpr design::Spring glowOn { 0.7, 1.0 }; // the working glow rising
    static constexpr design::Spring glowOff { 0.4, 1.0 }; // and sinking away
    static constexpr int fadeOutMs = 140; // ease-out
    static constexpr int arrivalDelayMs = 160; // what replaces a leaving piece waits for it

    // "content", "snap", "removal", "glowOn" or "glowOff"; the content spring turns into `reduced` under
    // reduced motion.
    static std::optional<design::Spring> named(const QString &name, bool reduceMotion);
    // Milliseconds and curve of a named spring, of "fadeOut" (ease-out) or of "arrivalDelay" (a pause);
    // 0 and linear for other names.
    static int durationOf(const QString &name, bool reduceMotion);
    static QEasingCurve easingOf(const QString &name, bool reduceMotion);
};

struct PanelRunWords {
    PanelRunWords() = delete;

    // The line over a working run, ending in "…" unless it ends in "…" or ".".
    static QString workingLine(const machineui::RunState &run, const QLocale &locale = QLocale());
    // Results other than files, an answer over 400 characters, or more than four changes.
    static bool answerIsLong(const machineui::RunState &run);
    // Results to show, an answer with words, or settings put back.
    static bool hasAnswer(const machineui::RunState &run);
    // How many 42-point placeholder rows fill the held height: 3 to 6.
    static int placeholderRows(double heldHeight);
    // The remove button's title: "Removing…", "Remove All" or "Remove 3".
    static QString removeTitle(const PanelFiles &files, bool removing);
    // Its help tag.
    static QString removeHelp(const PanelFiles &files);
};

// The measured heights the panel's views share with its controller, and the files answer of the last
// run asked about. Nothing observes it: writing it redraws nothing. Main thread only.
class FrameBook {
public:
    double listHeight = 0;
    double panelHeight = 0;

    // What the files answer of a run depends on: its id, shown results, steps, changes, whether it ended
    // and the question it waits on.
    static QString keyOf(const machineui::RunState &run);
    // The run's files answer, made by `make` only when the run's key changed since the last call.
    std::optional<PanelFiles> files(const machineui::RunState &run,
                                    const std::function<std::optional<PanelFiles>()> &make);

private:
    std::optional<std::pair<QString, std::optional<PanelFiles>>> m_listed;
};

} // namespace orvane::agentui
