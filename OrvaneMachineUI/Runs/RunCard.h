// What a run's card shows, for the QML run view: the steps line, the lines of "How it was done", the
// result cards, the question waiting, the answer, the follow-up offer, the put-back note, the changes
// and the run's facts, all worded from the run's state in the model whenever the model's runs change.
// The card's buttons call back here: answer, put back, follow the offer. The change list of a run that
// ends while its card is shown is revealed once its first thumbnails were asked for (at most 0.4 s) and
// never sooner than 16 ms after the run ended.
#pragma once

#include "OrvaneDesign/Conversation/QuestionCardModel.h"
#include "OrvaneDesign/Page/KeyedRows.h"
#include "OrvaneDesign/Reply/ReplyParts.h"
#include "OrvaneDesign/Reply/SourceLinks.h"
#include "OrvaneMachineUI/Runs/RunModel.h"
#include "OrvaneSpec/Concurrency/Clock.h"

#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QVariantMap>
#include <QtQmlIntegration>

namespace orvane::machineui {

class RunCard : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(orvane::machineui::RunModel *model READ model WRITE setModel NOTIFY shownChanged)
    Q_PROPERTY(QString runID READ runID WRITE setRunID NOTIFY shownChanged)
    Q_PROPERTY(bool compact READ compact WRITE setCompact NOTIFY shownChanged)
    Q_PROPERTY(bool hasRun READ hasRun NOTIFY shownChanged)
    Q_PROPERTY(bool finished READ finished NOTIFY shownChanged)
    Q_PROPERTY(QVariantMap line READ line NOTIFY shownChanged)
    // The step lines as a model keyed by the step's number (a QObject here, as FileBrowserState.rows, for
    // Qt 6.4's QML tools): a step that comes is a row inserted, one that moves on tells its changed roles.
    Q_PROPERTY(QObject *stepLines READ stepLinesModel CONSTANT)
    // The result cards as a model keyed by their step, of the roles step, result (a held `RichResult`),
    // answer and isQuiet; none in the compact style. A card that comes is a row inserted, so the cards
    // already shown keep their place and do not arrive again at each event of the run.
    Q_PROPERTY(QObject *results READ resultsModel CONSTANT)
    // What arrives after a question was answered gives way instead of arriving as it would.
    Q_PROPERTY(bool givesWay READ givesWay NOTIFY shownChanged)
    Q_PROPERTY(bool asking READ asking NOTIFY shownChanged)
    Q_PROPERTY(orvane::design::QuestionCardModel *questionCard READ questionCard CONSTANT)
    Q_PROPERTY(QString answer READ answer NOTIFY shownChanged)
    // The answer's sources as chips (window style only): the receipt's links, then the addresses the
    // answer names; a model keyed by the address, of the roles title, site, address, opens, symbol and
    // detail, so the chips shown stay while the run goes on.
    Q_PROPERTY(QObject *sources READ sourcesModel CONSTANT)
    // What the answer's Copy puts on the clipboard: the whole answer, its source lines included.
    Q_PROPERTY(QString copiedAnswer READ copiedAnswer NOTIFY shownChanged)
    Q_PROPERTY(bool answerMuted READ answerMuted NOTIFY shownChanged)
    Q_PROPERTY(QString offerTitle READ offerTitle NOTIFY shownChanged)
    Q_PROPERTY(bool offerEnabled READ offerEnabled NOTIFY shownChanged)
    Q_PROPERTY(QString undoNote READ undoNote NOTIFY shownChanged)
    Q_PROPERTY(bool showsChanges READ showsChanges NOTIFY shownChanged)
    // Whether the change list may show yet; once true it stays so.
    Q_PROPERTY(bool changesRevealed READ changesRevealed NOTIFY changesRevealedChanged)
    // For the changes gallery and the duplicates card: the run's changes held for QML, the ids (as text)
    // of those that can still be put back and of those already put back, and the run's duplicate groups.
    Q_PROPERTY(QVariant heldChanges READ heldChanges NOTIFY shownChanged)
    Q_PROPERTY(QStringList restorableIDs READ restorableIDs NOTIFY shownChanged)
    Q_PROPERTY(QStringList putBackIDs READ putBackIDs NOTIFY shownChanged)
    Q_PROPERTY(QVariant duplicates READ duplicates NOTIFY shownChanged)
    Q_PROPERTY(bool showsDuplicates READ showsDuplicates NOTIFY shownChanged)
    Q_PROPERTY(int changeCount READ changeCount NOTIFY shownChanged)
    // How the run was done, as a model of sections keyed by their heading, of the roles heading and rows
    // (maps of label, value, detail, symbol): a section that comes is a row inserted, one whose rows
    // change tells only its rows.
    Q_PROPERTY(QObject *factSections READ factSectionsModel CONSTANT)
    Q_PROPERTY(QString factFooter READ factFooter NOTIFY shownChanged)

public:
    static constexpr std::chrono::milliseconds revealLimit { 400 };
    static constexpr std::chrono::milliseconds revealAtLeast { 16 };

    explicit RunCard(QObject *parent = nullptr);
    ~RunCard() override;

    RunModel *model() const { return m_model; }
    void setModel(RunModel *model);
    QString runID() const { return m_runID.toString(QUuid::WithoutBraces); }
    void setRunID(const QString &id);
    bool compact() const { return m_compact; }
    void setCompact(bool compact);

    bool hasRun() const { return m_run.has_value(); }
    bool finished() const { return m_run && m_run->hasEnded(); }
    QVariantMap line() const;
    QVariantList stepLines() const;
    design::KeyedMapRows *stepLinesModel() { return &m_stepLines; }
    // The result cards as maps of the model's roles.
    QVariantList results() const;
    design::KeyedMapRows *resultsModel() { return &m_results; }
    bool givesWay() const { return m_run && givesWay(*m_run); }
    bool asking() const { return m_run && m_run->waitingQuestion(); }
    design::QuestionCardModel *questionCard() { return &m_questionCard; }
    QString answer() const;
    QString copiedAnswer() const;
    QVariantList sources() const;
    design::KeyedMapRows *sourcesModel() { return &m_sources; }
    bool answerMuted() const { return !undoNote().isEmpty(); }
    QString offerTitle() const;
    bool offerEnabled() const { return m_model && !m_model->isWorking(); }
    QString undoNote() const;
    bool showsChanges() const;
    bool changesRevealed() const { return m_changesRevealed; }
    QVariant heldChanges() const;
    QStringList restorableIDs() const;
    QStringList putBackIDs() const;
    QVariant duplicates() const;
    bool showsDuplicates() const { return m_run && !m_compact && !m_run->duplicates.isEmpty(); }
    int changeCount() const { return m_run ? int(m_run->changes().size()) : 0; }
    QVariantList factSections() const;
    design::KeyedMapRows *factSectionsModel() { return &m_factSections; }
    QString factFooter() const;

    Q_INVOKABLE void answerQuestion(bool granted);
    Q_INVOKABLE void putBack();
    // Follows the offer: a settings pane, a web search or a page through `actions` when the offer names
    // one (nothing when `actions` lacks it), else a follow-up request.
    Q_INVOKABLE void followOffer(orvane::design::ReplyActionsValue *actions = nullptr);

    // The result cards' values: with the settings put back, settings cards read as undone and a balance
    // card as put back.
    static RichResult shownResult(const RunState &run, const RichResult &result);
    static bool givesWay(const RunState &run);
    // The answer without its source lines, other addresses named by their sites.
    static QString answerText(const RunState &run, const EncyclopediaDomains &domains);
    // The answer's sources: the receipt's links, then the addresses the answer names.
    static QList<design::SourceChipItem> sourceItems(const RunState &run, const EncyclopediaDomains &domains);

    // The note once some or all of the run's changes were put back; none when its settings were.
    static std::optional<QString> undoNote(const RunState &run, const QLocale &locale);
    // Whether the change list is worth showing beside the headline.
    static bool showsChangeList(const RunState &run, const QLocale &locale);

signals:
    void shownChanged();
    void changesRevealedChanged();

private:
    void startAfresh();
    void reread();
    void askQuestion();
    void startReveal();
    static QCoro::Task<> reveal(QPointer<RunCard> card, Clock &clock, RunModel::ChangePreloader preload,
                                QList<Change> changes, int limit,
                                std::function<bool(const Change &)> isPutBack, CancellationFlag cancel);

    QPointer<RunModel> m_model;
    QUuid m_runID;
    bool m_compact = false;
    std::optional<RunState> m_run;
    design::KeyedMapRows m_stepLines { { "number", "symbol", "color", "running", "label", "title", "detail",
                                         "muted", "asksFirst", "count", "highlighted", "done", "total",
                                         "unit" },
                                       "number" };
    design::KeyedMapRows m_results { { "step", "result", "answer", "isQuiet" }, "step" };
    design::KeyedMapRows m_factSections { { "heading", "rows" }, "heading" };
    design::KeyedMapRows m_sources { { "title", "site", "address", "opens", "symbol", "detail" }, "address" };
    QMetaObject::Connection m_watching;
    design::QuestionCardModel m_questionCard;
    std::optional<QUuid> m_asked; // the request the question card holds
    bool m_changesRevealed = false;
    std::optional<bool> m_ended; // as last read; none before the first run was read
    std::optional<CancellationFlag> m_revealing;
};

} // namespace orvane::machineui
