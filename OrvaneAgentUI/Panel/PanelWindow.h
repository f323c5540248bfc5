// What the summon panel and the quick bar share: the life of their one window (made on the first show,
// placed, brought up in front with the keyboard, its content presented a moment later; folded away, the
// content fading before the window leaves the screen; shown again while it folds), and the pieces both
// controllers work over (the run model, the context, the panel state, the measured frames, the file
// chooser, the run area and the host's hooks) with the operations that are the same in both: opening a
// place or a file, attaching files, asking and what a row or an offer hands to the host. Each controller
// is a QObject that derives from this type and fills in its own preparing and placing. Main thread only.
#pragma once

#include "OrvaneAgentUI/Panel/PanelReply.h"
#include "OrvaneAgentUI/Panel/PanelState.h"
#include "OrvaneAgentUI/Panel/QuickPanelWindow.h"
#include "OrvaneDesign/Page/FileCommands.h"
#include "OrvaneDesign/Reply/ReplyParts.h"
#include "OrvaneMachineUI/Runs/RunModel.h"

#include <QDateTime>
#include <QLocale>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

class QQmlEngine;

namespace orvane::agentui {

class PanelRunPresenter;

// Where opening something in the main window leads.
struct PanelPlace {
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
    bool operator==(const PanelPlace &) const = default;
};

enum class PanelFileAction { open, showInOrvane, showInFinder };

class PanelWindow {
public:
    using Place = PanelPlace;
    using FileAction = PanelFileAction;

    // How long the content fades before the window leaves the screen (less under reduced motion), and
    // how long after the window came up the content is presented.
    struct Timing {
        int foldAwayMs = 0;
        int reducedFoldAwayMs = 0;
        int presentAfterMs = 0;
    };

    // `owner` is the controller deriving from this type; `model` and `context` outlive it.
    PanelWindow(QObject &owner, machineui::RunModel &model, PanelContext &context, Timing timing);
    virtual ~PanelWindow();
    PanelWindow(const PanelWindow &) = delete;
    PanelWindow &operator=(const PanelWindow &) = delete;

    SummonState &state() { return m_state; }
    SummonState *statePointer() { return &m_state; }
    PanelContext *contextPointer() { return &m_context; }
    machineui::RunModel *modelPointer() { return &m_model; }
    machineui::RunModel &model() { return m_model; }
    PanelContext &context() { return m_context; }
    // The measured frames and heights the views share with the controller.
    FrameBook &frames() { return m_frames; }
    // The run area's values and presses over this controller.
    PanelRunPresenter &runArea() { return *m_runArea; }
    PanelRunPresenter *runAreaPointer() { return m_runArea.get(); }

    // Host hooks, each optional.
    design::FileCommands fileCommands;
    design::ReplyActions replyActions;
    std::function<void(const Place &)> onOpen;
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTimeUtc(); };
    QLocale locale;
    // Until a window is made, none; tests set their own.
    PanelWindowing *window = nullptr;

    // On screen: the window is visible and the content presented.
    bool isShown() const;
    bool isHiding() const { return m_hiding; }
    // Makes the window on the first show (none made: nothing shows), prepares, places and brings it up
    // in front with the keyboard; the content is presented a moment later unless it is hidden first. A
    // window folding away comes back, and what waited for it to fold runs first.
    void show();
    // Folds a visible window away: the content fades, then the window leaves the screen.
    void hide();
    // Runs the action now, or once the window has folded away (or is shown again) while it folds.
    void whenHidden(std::function<void()> action);
    bool isChoosingFiles() const { return m_chooser.isOpen(); }

    // Hides, then opens the place in the main window.
    void open(const Place &place);
    // Where "Open in Orvane" leads (see `conversationPlace`), after hiding.
    void openInOrvane();
    void fileAction(const FileItem &item, FileAction action);
    // Attaches the files not attached yet that a request may carry; drops one.
    void addFiles(const QList<QUrl> &files);
    void detachFile(const QUrl &file);

    // Where "Open in Orvane" leads: the shown run's conversation, else the thread's newest, else the
    // agent's page.
    static Place conversationPlace(const SummonState &state, const machineui::RunModel &model);
    // The offer of the shown run's reply, when it is the thread's newest and has ended with one.
    static std::optional<ReplyOffer> offerOf(const SummonState &state, const machineui::RunModel &model);
    // An offer the host carries out (settings, a web search, a page, `beforePage` running first); false
    // for one that is a request to ask.
    static bool offerToHost(const ReplyOffer &offer, const design::ReplyActions &actions,
                            const std::function<void()> &beforePage);
    // Texts as a script prints a list of strings: ["a", "b"].
    static QString textList(const QStringList &texts);
    // A file row's action: opened or revealed by the host, then hidden; or hidden, then shown in the
    // main window. Absent host actions are skipped; the panel hides all the same.
    static void actOnFile(const QString &path, FileAction action, const design::FileCommands &commands,
                          const std::function<void(const Place &)> &open, const std::function<void()> &hide);

protected:
    // A window hosting the view at `source` with the controller as its required property `property`;
    // its keys and its loss of the keyboard reach `onKey` and `onResign` while the controller exists.
    static std::unique_ptr<PanelWindowing> hosting(QQmlEngine *engine, QSize size, const QString &source,
                                                   const QString &property, QObject *controller,
                                                   std::function<bool(const PanelKeys::Press &)> onKey,
                                                   std::function<void()> onResign);
    // The controller's window, made on the first show; none: nothing shows.
    virtual std::unique_ptr<PanelWindowing> makeOwnWindow() = 0;
    // Before the window comes up (`window` is set): the state a fresh show starts from.
    virtual void prepareForShow() = 0;
    // Gives the window its frame on a screen.
    virtual void place() = 0;
    // The window is in front, before the context hears it is shown; and as it starts to fold, before
    // the context hears it is not; and just before the content is presented.
    virtual void broughtUp() { }
    virtual void foldingAway() { }
    virtual void presenting() { }
    // Drops the window this controller made; controllers call it first as they go, while all they hold
    // for the window's view is still there.
    void dropOwnWindow();

    // The shown run the model holds, or null.
    const machineui::RunState *shownRunState() const;
    bool agentAvailable() const { return !m_model.agentUnavailable().has_value(); }
    // What Return does with the typed text: asks it (through `ask`), or opens the shown run in the main
    // window when the text is that ended run's own request; nothing while the agent is unavailable.
    // False when the field holds no text.
    bool sendTyped(const std::function<void(const QString &)> &ask);
    // After asking: shows the new run, or when none was started the run that works instead; false
    // without a new run.
    bool showAsked(const std::optional<QUuid> &run);
    // Opens a file row's file with the host's command, then hides.
    void openFile(const QString &path);
    // The file chooser opens over the window (false without one), and closes attaching what was chosen.
    bool openChooser() { return m_chooser.open(window); }
    void chooserClosed(const QList<QUrl> &files, bool confirmed);
    static bool reducesMotion();

    machineui::RunModel &m_model;
    PanelContext &m_context;
    SummonState m_state;
    FrameBook m_frames;
    PanelFileChooser m_chooser;
    std::unique_ptr<PanelRunPresenter> m_runArea;

private:
    void runFolded();

    QObject &m_owner;
    Timing m_timing;
    std::unique_ptr<PanelWindowing> m_ownWindow;
    QTimer m_foldAway;
    bool m_hiding = false;
    QList<std::function<void()>> m_folded;
};

} // namespace orvane::agentui
