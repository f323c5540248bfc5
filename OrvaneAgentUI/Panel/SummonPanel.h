// The summon panel's controller: the operations behind its keys, rows, buttons and field. It owns the
// panel's state, asks the run model, feeds the quick search, starts a removal of found files and
// follows it, and hides the panel. The window is reached through a small seam so that every control
// can be carried out (and tested) without one. Main thread only.
#pragma once

#include "OrvaneAgentUI/Panel/PanelFiles.h"
#include "OrvaneAgentUI/Panel/PanelRows.h"
#include "OrvaneAgentUI/Panel/PanelState.h"
#include "OrvaneAgentUI/Panel/QuickSearch.h"
#include "OrvaneAgentUI/Panel/SummonPlacement.h"
#include "OrvaneAgentUI/Runs/RunModel.h"
#include "OrvaneDesign/Files/FileCommands.h"
#include "OrvaneDesign/Reply/ReplyParts.h"
#include "OrvaneSpec/Agent/FollowUp.h"

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QVariantList>
#include <QtQmlIntegration>

#include <functional>
#include <optional>
#include <variant>

namespace orvane::agentui {

// The keys the panel handles, by the Mac key codes its controls are written in, and the modifiers.
struct PanelKeys {
    static constexpr int returnKey = 36;
    static constexpr int keypadEnter = 76;
    static constexpr int escape = 53;
    static constexpr int down = 125;
    static constexpr int up = 126;
    static constexpr int y = 16;
    static constexpr int z = 6;
    static constexpr int one = 18;

    static constexpr quint32 shift = 1u << 17;
    static constexpr quint32 option = 1u << 19;
    static constexpr quint32 command = 1u << 20;

    // A key of this platform as the panel's key code (none for keys the panel does not know); Control
    // stands for Command and Alt for Option.
    static std::optional<int> codeOf(int qtKey);
    static quint32 modifiersOf(Qt::KeyboardModifiers modifiers);
};

// What the panel's window does for the controller; the window host implements it.
class PanelWindowing {
public:
    virtual ~PanelWindowing() = default;
    virtual bool isVisible() const = 0;
    // Takes the window off the screen once the content has faded.
    virtual void orderOut() = 0;
};

class SummonPanel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by its host with a run model and a context")
    Q_PROPERTY(orvane::agentui::SummonState *state READ statePointer CONSTANT)
    Q_PROPERTY(orvane::agentui::PanelContext *context READ contextPointer CONSTANT)
    Q_PROPERTY(orvane::agentui::RunModel *model READ modelPointer CONSTANT)
    Q_PROPERTY(QVariantList rows READ rowsForView NOTIFY rowsChanged)
    Q_PROPERTY(orvane::agentui::PanelShape *shape READ shapePointer CONSTANT)
    Q_PROPERTY(QVariant unavailable READ unavailableForView NOTIFY unavailableChanged)

public:
    enum class FileAction { open, showInOrvane, showInFinder };

    // Where opening something in the main window leads.
    struct Place {
        enum class Kind {
            file,
            settingsAddress,
            conversation,
            storage,
            health,
            files,
            activity,
            run,
            settings,
            privacy,
            feedback,
            support
        };
        Kind kind = Kind::run;
        QString text; // the path or the settings address
        std::optional<QUuid> run; // the conversation's run
        bool operator==(const Place &) const = default;
    };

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
        using Value = std::variant<Send, NewChat, Pin, OpenInOrvane, Recents, DropAttachment, Escape, Undo,
                                   History, Suggestion, Recent, Chip, Attach, RemoveAll, RemoveRow, QuickOpen,
                                   QuickShowInOrvane, QuickShowInFinder, Down, Up, Offer>;
        Value value;
    };

    // `model` and `context` outlive the panel; `search` may be null.
    SummonPanel(RunModel &model, PanelContext &context, QuickSearch *search, QObject *parent = nullptr);

    SummonState &state() { return m_state; }
    SummonState *statePointer() { return &m_state; }
    PanelContext *contextPointer() { return &m_context; }
    RunModel *modelPointer() { return &m_model; }
    // The rows under the field as views read them: id, title, line, key, icon ("app", "file", "folder",
    // "tile", "orb"), symbol, tint and path.
    QVariantList rowsForView() const;
    // The shortcut the footer shows and how tall the content may grow.
    PanelShape &shape() { return m_shape; }
    PanelShape *shapePointer() { return &m_shape; }
    // While the agent cannot run: its sentence, the line under it, and the settings button's title and
    // address where there is one; empty while it can.
    QVariantMap unavailableLine() const;
    QVariant unavailableForView() const { return unavailableLine(); }
    static constexpr const char16_t *unavailableDetail
        = u"Find files by typing. The agent's requests need it.";
    RunModel &model() { return m_model; }
    PanelContext &context() { return m_context; }
    QuickSearch *search() const { return m_search; }

    // Host hooks, each optional.
    design::FileCommands fileCommands;
    design::ReplyActions replyActions;
    std::function<void(const Place &)> onOpen;
    std::function<void()> letSleep;
    std::function<void(bool)> onShown;
    std::function<QList<RunningApp>()> runningApps;
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTimeUtc(); };
    QLocale locale;
    PanelWindowing *window = nullptr;

    // Controls.
    void perform(const Control::Value &control);
    bool handleKey(int keyCode, quint32 modifiers, const QString &characters);
    void submit();
    std::optional<QString> typedMention() const;
    std::optional<QUuid> ask(const QString &request, const QList<DuplicateGroup> &duplicates,
                             const std::optional<AttachedText> &attachment);
    void choose(const PanelRow &row);
    void showRun(QUuid id);
    void openInOrvane();
    std::optional<ReplyOffer> currentOffer() const;
    void takeOffer(const ReplyOffer &offer);
    void addFiles(const QList<QUrl> &files);
    void detachFile(const QUrl &file);
    std::optional<std::pair<QUuid, PanelFiles>> filesAnswer() const;

    // Typing, the lists and the summary.
    void textChanged(const QString &text);
    void toggleRecents();
    QString stateSummary() const;
    static QString runStateLine(const RunState &run);

    // Hiding, starting afresh, files and removal.
    bool isShown() const;
    bool isHiding() const { return m_hiding; }
    void dismiss();
    void newChat();
    void fileAction(const FileItem &item, FileAction action);
    void removeFiles(const QList<PanelFiles::Entry> &entries, QUuid list);
    // The request that removes these paths: "Delete it" or "Delete them" first, then one line per path
    // (relative to the home folder inside it); paths holding a line break are left out.
    static std::optional<QString> removalRequest(const QStringList &paths, const QString &home);
    // Follows the recorded removal's run: grants the question that asks exactly for the chosen files to
    // go to the Trash, holds any other, marks trashed paths removed and shows the run when it ends.
    void removalChanged();
    bool isRemovalRun(QUuid run) const { return m_removalRuns.contains(run); }
    // The run Command-Z puts back: the removal's run, else the shown run, when it may be put back.
    std::optional<QUuid> undoTarget() const;
    // The rows the list under the field shows now.
    QList<PanelRow> currentRows() const;

    // The content fades for this long before the window leaves the screen.
    static constexpr int foldAwayMs = 280;

signals:
    void rowsChanged();
    void unavailableChanged();
    // The paths newly marked removed, for the flight to the Trash.
    void filesRemoved(const QStringList &paths);

private:
    const RunState *shownRunState() const;
    PanelRuns runs() const;
    QList<RunningApp> apps() const;
    bool agentAvailable() const;
    void escape(const RunState *shown);

    RunModel &m_model;
    PanelContext &m_context;
    QPointer<QuickSearch> m_search;
    SummonState m_state;
    QSet<QUuid> m_removalRuns;
    QSet<QString> m_launched;
    bool m_hiding = false;
    PanelShape m_shape;
};

} // namespace orvane::agentui
