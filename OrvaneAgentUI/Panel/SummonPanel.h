// The summon panel's controller: the operations behind its keys, rows, buttons and field, over the
// window life it shares with the quick bar (`PanelWindow`). It owns the panel's shape, asks the run
// model, feeds the quick search, starts a removal of found files (followed by its `PanelRemoval`),
// prepares and places its window for each show, answers the global shortcut, and takes the text
// selected in the front application along. The window is reached through `PanelWindowing` so that
// every control can be carried out (and tested) without one. Main thread only.
#pragma once

#include "OrvaneAgentUI/Panel/PanelFiles.h"
#include "OrvaneAgentUI/Panel/PanelRemoval.h"
#include "OrvaneAgentUI/Panel/PanelReply.h"
#include "OrvaneAgentUI/Panel/PanelRows.h"
#include "OrvaneAgentUI/Panel/PanelState.h"
#include "OrvaneAgentUI/Panel/PanelWindow.h"
#include "OrvaneAgentUI/Panel/QuickPanelWindow.h"
#include "OrvaneAgentUI/Panel/QuickSearch.h"
#include "OrvaneAgentUI/Panel/SummonPlacement.h"
#include "OrvaneDesign/Flight/TrashFlight.h"
#include "OrvaneDesign/Page/FileCommands.h"
#include "OrvaneDesign/Reply/ReplyParts.h"
#include "OrvaneMachineUI/HotKey/HotKey.h"
#include "OrvaneMachineUI/Runs/RunModel.h"
#include "OrvaneSpec/Agent/FollowUp.h"

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QSet>
#include <QTimer>
#include <QVariantList>
#include <QtQmlIntegration>

#include <functional>
#include <memory>
#include <optional>
#include <variant>

namespace orvane::agentui {

class PanelRunPresenter;
struct PanelActions;

class SummonPanel : public QObject, public PanelWindow {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by its host with a run model and a context")
    Q_PROPERTY(orvane::agentui::SummonState *state READ statePointer CONSTANT)
    Q_PROPERTY(orvane::agentui::PanelContext *context READ contextPointer CONSTANT)
    Q_PROPERTY(orvane::machineui::RunModel *model READ modelPointer CONSTANT)
    Q_PROPERTY(QVariantList rows READ rowsForView NOTIFY rowsChanged)
    Q_PROPERTY(orvane::agentui::PanelShape *shape READ shapePointer CONSTANT)
    Q_PROPERTY(QVariantMap unavailable READ unavailableLine NOTIFY unavailableChanged)
    Q_PROPERTY(orvane::agentui::PanelRunPresenter *runArea READ runAreaPointer CONSTANT)
    Q_MOC_INCLUDE("OrvaneAgentUI/Panel/PanelRunArea.h")

public:
    // A place by its kind's name ("file", "settingsAddress", "conversation", "storage", …) and its path,
    // address or run id; none for an unknown name or a conversation without a run.
    static std::optional<Place> placeNamed(const QString &kind, const QString &text);

    struct Control {
        struct Send { };
        struct NewChat { };
        struct Pin { };
        struct OpenInOrvane { };
        struct Recents { };
        struct DropAttachment { };
        struct Escape { };
        struct Undo { };
        struct History {
            int position = 0; // from 0
        };
        struct Suggestion {
            int number = 0; // from 1
        };
        struct Recent {
            int number = 0; // from 1
        };
        struct Chip {
            Place place;
        };
        struct Attach {
            QList<QUrl> files;
        };
        struct RemoveAll { };
        struct RemoveRow {
            int number = 0; // from 1
        };
        struct QuickOpen { };
        struct QuickShowInOrvane { };
        struct QuickShowInFinder { };
        struct Down { };
        struct Up { };
        struct Offer { };
        struct AttachFiles { };
        using Value = std::variant<Send, NewChat, Pin, OpenInOrvane, Recents, DropAttachment, Escape, Undo,
                                   History, Suggestion, Recent, Chip, Attach, RemoveAll, RemoveRow, QuickOpen,
                                   QuickShowInOrvane, QuickShowInFinder, Down, Up, Offer, AttachFiles>;
        Value value;
    };

    // `model` and `context` outlive the panel; `search` may be null.
    SummonPanel(machineui::RunModel &model, PanelContext &context, QuickSearch *search,
                QObject *parent = nullptr);
    ~SummonPanel() override;

    // The rows under the field as views read them: id, title, line, key, icon ("app", "file", "folder",
    // "tile", "orb"), symbol, tint and path.
    QVariantList rowsForView() const;
    // The shortcut the footer shows and how tall the content may grow.
    PanelShape &shape() { return m_shape; }
    PanelShape *shapePointer() { return &m_shape; }
    // While the agent cannot run: its sentence, the line under it, and the settings button's title and
    // address where there is one; empty while it can.
    QVariantMap unavailableLine() const;
    static constexpr const char16_t *unavailableDetail
        = u"Find files by typing. The agent's requests need it.";
    QuickSearch *search() const { return m_search; }
    // What the panel's views report, carried out by this panel; each action does nothing once it is gone.
    PanelActions panelActions();

    // Host hooks, each optional.
    std::function<void()> letSleep;
    std::function<void(bool)> onShown;
    std::function<QList<RunningApp>()> runningApps;
    // The text selected in the front application, with that application's name; none without one.
    std::function<std::optional<AttachedText>()> selection;
    // The screen rectangle (top-down) the panel hangs under; none: under the mouse's screen top.
    std::function<std::optional<QRectF>()> anchor;
    // Runs instead of showing or hiding when the shortcut is pressed.
    std::function<void()> onHotKey;
    // The application in front as the panel is summoned; none when it is this one.
    std::function<std::optional<SummonState::FrontApp>()> frontApp;
    // The registrar of the global shortcut (not owned); none registers nothing.
    machineui::HotKeyRegistering *hotKeyRegistrar = nullptr;
    // Makes the window on the first show; `window` is then that window. Set by `useWindows`.
    std::function<std::unique_ptr<PanelWindowing>(SummonPanel &)> makeWindow;

    // Windows hosting the panel's root view over `engine`, which outlives the panel.
    void useWindows(QQmlEngine &engine);

    // The shortcut: registers the first chord the registrar takes and shows it in the panel (none when
    // none was taken, or there are none); dropping it shows none.
    std::optional<machineui::HotKeyChord> registerHotKey(const QList<machineui::HotKeyChord> &chords);
    void unregisterHotKey();
    // Shows a chord in the panel without registering it.
    void setShortcut(const std::optional<machineui::HotKeyChord> &chord);
    const machineui::HotKey *hotKey() const { return m_hotKey.get(); }

    // Showing. `toggle` hides a panel on screen, else reads the selection and shows; `summon` reads the
    // selection and shows; `showWithSelection` shows only when a selection was read.
    void toggle();
    void summon();
    bool showWithSelection();
    void showWithAttachment(const AttachedText &attachment);
    void readSelection();
    // The rows the list under the field shows now.
    int rowCount() const { return int(currentRows().size()); }

    // The window's events: a key pressed in it (handled or passed on to the field), the window losing
    // the keyboard, and a click that reached the window outside any control (whether it was taken).
    bool keyPressed(const PanelKeys::Press &press)
    {
        return handleKey(press.code, press.modifiers, press.characters);
    }
    void resigned();
    Q_INVOKABLE bool clickedAt(QPointF inWindow);
    // The content's laid-out height, which bounds where a click still is on the content.
    Q_INVOKABLE void notePanelHeight(double height);
    double panelHeight() const { return m_frames.panelHeight; }
    // The remove-all button of the files answer on show (null: none is shown). Its place is read when
    // asked, so that a scrolled or moved list still gives the right one.
    Q_INVOKABLE void noteRemoveAll(QQuickItem *button);

    // What the panel is doing at this moment, for the host's checks.
    struct Moment {
        std::optional<QUuid> shownRun;
        std::optional<QUuid> removalRun;
        int removed = 0;
        std::optional<QPointF> removeAll; // the remove-all button's centre in the window
        double height = 0;
        bool operator==(const Moment &) const = default;
    };
    Moment moment() const;

    // The view's actions.
    Q_INVOKABLE void openPlace(const QString &kind, const QString &text = QString());
    Q_INVOKABLE void fileAt(const QString &path, int action);
    Q_INVOKABLE void undo(const QString &run);
    Q_INVOKABLE void chooseFiles();
    Q_INVOKABLE void filesChosen(const QList<QUrl> &files, bool confirmed);
    Q_INVOKABLE bool canRemove(const QUrl &file) const;
    Q_INVOKABLE void chooseRow(int index);
    Q_INVOKABLE void typed(const QString &text);
    Q_INVOKABLE void press(const QString &control);
    Q_INVOKABLE void dropFile(const QUrl &file) { detachFile(file); }
    Q_INVOKABLE void attach(const QList<QUrl> &files) { addFiles(files); }

    // Controls.
    void perform(const Control::Value &control);
    bool handleKey(int keyCode, quint32 modifiers, const QString &characters);
    void submit();
    std::optional<QString> typedMention() const;
    std::optional<QUuid> ask(const QString &request, const QList<DuplicateGroup> &duplicates,
                             const std::optional<AttachedText> &attachment);
    void choose(const PanelRow &row);
    void showRun(QUuid id);
    std::optional<ReplyOffer> currentOffer() const;
    void takeOffer(const ReplyOffer &offer);
    std::optional<std::pair<QUuid, PanelFiles>> filesAnswer() const;

    // Typing, the lists and the summary.
    void textChanged(const QString &text);
    void toggleRecents();
    QString stateSummary() const;
    static QString runStateLine(const machineui::RunState &run);

    // Hiding, starting afresh, files and removal.
    void dismiss() { hide(); }
    void newChat();
    void removeFiles(const QList<PanelFiles::Entry> &entries, QUuid list);
    // The request that removes these paths: "Delete it" or "Delete them" first, then one line per path
    // (relative to the home folder inside it); paths holding a line break are left out.
    static std::optional<QString> removalRequest(const QStringList &paths, const QString &home)
    {
        return PanelRemoval::request(paths, home);
    }
    // Follows the recorded removal's run: grants the question that asks exactly for the chosen files to
    // go to the Trash (then watches the run), holds any other for the user, marks trashed rows removed
    // one after another as their pictures fly, and shows the run when it has ended.
    Q_INVOKABLE void followRemoval();
    // Whether a question asks for exactly the removal's files to go to the Trash, and nothing else.
    static bool requestMatchesRemoval(const ApprovalRequest &request, const QStringList &paths)
    {
        return PanelRemoval::requestMatches(request, paths);
    }
    // Puts the run back; rows of the removal that come back out of the Trash reappear, and the run that
    // listed them is shown again.
    void putBack(QUuid run);
    // Told how many pictures fly, and whether back out of the Trash.
    std::function<void(int count, bool back)> onFlight;
    bool isRemovalRun(QUuid run) const { return m_removal->isRemovalRun(run); }
    // The run Command-Z puts back: the removal's run, else the shown run, when it may be put back.
    std::optional<QUuid> undoTarget() const { return m_removal->undoTarget(); }
    // The rows the arrows move through: the mention rows while a mention is typed, else the rows of the
    // chosen list (none while the agent is unavailable).
    QList<PanelRow> currentRows() const;
    // The rows the list under the field shows: the current rows, except the quick search's rows while
    // it has words and the recent rows while the agent is unavailable.
    QList<PanelRow> listedRows() const;

    // The content fades for this long before the window leaves the screen (less under reduced motion),
    // and is presented this long after the window came up.
    static constexpr int foldAwayMs = 280;
    static constexpr int reducedFoldAwayMs = 170;
    static constexpr int presentAfterMs = 33;
    static constexpr QSize size { 524, 558 };
    // The removal's rhythm (see `PanelRemoval`).
    static constexpr int markStaggerMs = PanelRemoval::markStaggerMs;
    static constexpr int watchMs = PanelRemoval::watchMs;
    static constexpr int watchLooks = PanelRemoval::watchLooks;
    static constexpr int endWaitMs = PanelRemoval::endWaitMs;
    static constexpr int endWaitLooks = PanelRemoval::endWaitLooks;
    static constexpr int flyBackAfterMs = PanelRemoval::flyBackAfterMs;

signals:
    void rowsChanged();
    void unavailableChanged();
    // The window's file chooser opens on the home folder.
    void choosingFiles(const QUrl &folder);

private:
    PanelRuns runs() const;
    QList<RunningApp> apps() const;
    // Follows the models the context holds now, for the rows made of them.
    void followContextModels();
    void escape(const machineui::RunState *shown);
    // What a request carries along and what it left behind: the removal and its marked rows, the
    // attached files and text, and the quick search's words. A new request and a new chat start without.
    void clearRunContext();
    std::unique_ptr<PanelWindowing> makeOwnWindow() override;
    void prepareForShow() override;
    void place() override;
    void broughtUp() override;
    void foldingAway() override;
    void presenting() override;
    // Shows the model's current run while it works, unless a removal is under way.
    void followCurrentRun();

    QPointer<QuickSearch> m_search;
    QList<QMetaObject::Connection> m_contextModels;
    std::unique_ptr<PanelRemoval> m_removal;
    PanelShape m_shape;
    std::unique_ptr<machineui::HotKey> m_hotKey;
    QPointer<QQuickItem> m_removeAll;
};

} // namespace orvane::agentui
