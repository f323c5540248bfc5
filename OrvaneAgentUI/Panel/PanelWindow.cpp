/*
 * Moves one window through shown, presented, folding and gone, with a single-shot delay before the
 * content is presented and m_foldAway between the fade and orderOut(). m_hiding is set from hide()
 * until that timer fires or show() takes the window back, and it decides whether whenHidden()
 * queues or runs an action. The remaining methods read the run model and the panel state to decide
 * what Return, an offer or a file row leads to, then hand it to a host hook.
 */
#include "OrvaneAgentUI/Panel/PanelWindow.h"

#include "OrvaneAgentUI/Panel/PanelRunArea.h"
#include "OrvaneDesign/Motion/Motion.h"
#include "OrvaneDesign/Prompt/RequestListing.h"

#include <QQmlEngine>

namespace orvane::agentui {

PanelWindow::PanelWindow(QObject &owner, machineui::RunModel &model, PanelContext &context, Timing timing)
    : m_model(model)
    , m_context(context)
    , m_owner(owner)
    , m_timing(timing)
{
    m_foldAway.setSingleShot(true);
    QObject::connect(&m_foldAway, &QTimer::timeout, &owner, [this] {
        if (window)
            window->orderOut();
        // Cleared before the queued actions run, so one that calls whenHidden() again is carried
        // out at once instead of waiting for a fold that is over.
        m_hiding = false;
        runFolded();
    });
}

// Defined here because the header only forward-declares PanelRunPresenter, and the unique_ptr to
// it needs the complete type to delete it.
PanelWindow::~PanelWindow() = default;

void PanelWindow::dropOwnWindow()
{
    // `window` may point at one set from outside; it is cleared only when it is the owned window,
    // which the reset below would leave dangling.
    if (m_ownWindow && window == m_ownWindow.get())
        window = nullptr;
    m_ownWindow.reset();
}

std::unique_ptr<PanelWindowing> PanelWindow::hosting(QQmlEngine *engine, QSize size, const QString &source,
                                                     const QString &property, QObject *controller,
                                                     std::function<bool(const PanelKeys::Press &)> onKey,
                                                     std::function<void()> onResign)
{
    auto made = QuickPanelWindow::hosting(engine, size, source, property, controller);
    if (!made)
        return nullptr;
    // Turns null when the controller is destroyed; a late key press then reports not taken, and a
    // late resign does nothing.
    QPointer<QObject> self(controller);
    made->onKey
        = [self, onKey = std::move(onKey)](const PanelKeys::Press &press) { return self && onKey(press); };
    made->onResign = [self, onResign = std::move(onResign)] {
        if (self)
            onResign();
    };
    return made;
}

bool PanelWindow::isShown() const
{
    return window && window->isVisible() && m_state.presented();
}

void PanelWindow::show()
{
    // A fold still pending would otherwise take the window off the screen just after it came back.
    m_foldAway.stop();
    m_hiding = false;
    runFolded();
    if (!window) {
        m_ownWindow = makeOwnWindow();
        window = m_ownWindow.get();
    }
    if (!window)
        return;
    prepareForShow();
    place();
    window->orderFront();
    // A count rather than a flag, so a repeated show is still a change the view can react to.
    m_state.setFocusRequests(m_state.focusRequests() + 1);
    broughtUp();
    m_context.setShown(true);
    QPointer<QObject> self(&m_owner);
    QTimer::singleShot(m_timing.presentAfterMs, &m_owner, [this, self] {
        // hide() does not cancel this delay; while the window folds, m_hiding keeps the fading
        // content from being presented again.
        if (!self || m_hiding)
            return;
        presenting();
        m_state.setPresented(true);
    });
}

void PanelWindow::hide()
{
    // A second call during a fold returns here, so the timer is not restarted and the context is
    // not told twice.
    if (!window || !window->isVisible() || m_hiding)
        return;
    foldingAway();
    m_context.setShown(false);
    m_hiding = true;
    m_state.setPresented(false);
    m_foldAway.start(reducesMotion() ? m_timing.reducedFoldAwayMs : m_timing.foldAwayMs);
}

void PanelWindow::runFolded()
{
    // The list is emptied before anything runs: an action may queue another or call show() without
    // disturbing this loop or running twice.
    const auto folded = std::exchange(m_folded, {});
    for (const auto &action : folded)
        action();
}

void PanelWindow::whenHidden(std::function<void()> action)
{
    if (m_hiding)
        m_folded.append(std::move(action));
    else
        action();
}

bool PanelWindow::reducesMotion()
{
    return design::MotionTokens::shared().reduceMotion();
}

const machineui::RunState *PanelWindow::shownRunState() const
{
    return m_state.shownRun() ? m_model.run(*m_state.shownRun()) : nullptr;
}

bool PanelWindow::sendTyped(const std::function<void(const QString &)> &ask)
{
    const QString trimmed = m_state.text().trimmed();
    if (trimmed.isEmpty())
        return false;
    // True although nothing is asked: the field did hold text.
    if (!agentAvailable())
        return true;
    // " Free up space " trims to "Free up space" and opens the shown run if it has ended and
    // firstLine() of its request is exactly that; while that run still works, the text goes to
    // `ask`.
    if (const machineui::RunState *shown = shownRunState();
        shown && shown->hasEnded() && firstLine(shown->request) == trimmed)
        openInOrvane();
    else
        ask(trimmed);
    return true;
}

bool PanelWindow::showAsked(const std::optional<QUuid> &run)
{
    // With no new run and nothing working, the shown run stays as it was.
    if (!run) {
        if (m_model.isWorking())
            m_state.setShownRun(m_model.currentID());
        return false;
    }
    m_state.setShownRun(run);
    return true;
}

void PanelWindow::open(const Place &place)
{
    // hide() only starts the fold, so onOpen runs while the window is still fading.
    hide();
    if (onOpen)
        onOpen(place);
}

void PanelWindow::openInOrvane()
{
    open(conversationPlace(m_state, m_model));
}

void PanelWindow::openFile(const QString &path)
{
    if (fileCommands.open)
        fileCommands.open(QUrl::fromLocalFile(path));
    hide();
}

void PanelWindow::fileAction(const FileItem &item, FileAction action)
{
    actOnFile(item.path, action, fileCommands, onOpen, [this] { hide(); });
}

void PanelWindow::addFiles(const QList<QUrl> &files)
{
    const QList<QUrl> added = design::RequestListing::accepted(files, m_state.files());
    if (!added.isEmpty())
        m_state.setFiles(m_state.files() + added);
}

void PanelWindow::detachFile(const QUrl &file)
{
    m_state.setFiles(design::RequestListing::without(m_state.files(), file));
}

void PanelWindow::chooserClosed(const QList<QUrl> &files, bool confirmed)
{
    m_chooser.closed(files, confirmed, window, m_state,
                     [this](const QList<QUrl> &chosen) { addFiles(chosen); });
}

PanelWindow::Place PanelWindow::conversationPlace(const SummonState &state, const machineui::RunModel &model)
{
    std::optional<QUuid> id = state.shownRun();
    if (!id && !model.thread().isEmpty())
        id = model.thread().constLast();
    return id ? Place { Place::Kind::conversation, QString(), id }
              : Place { Place::Kind::run, QString(), std::nullopt };
}

std::optional<ReplyOffer> PanelWindow::offerOf(const SummonState &state, const machineui::RunModel &model)
{
    const auto shown = state.shownRun();
    // With a thread of A then B, showing A gives no offer; the emptiness test must precede
    // constLast().
    if (!shown || model.thread().isEmpty() || model.thread().constLast() != *shown)
        return std::nullopt;
    const machineui::RunState *run = model.run(*shown);
    if (!run || !run->hasEnded() || !run->receipt || !run->receipt->context)
        return std::nullopt;
    return run->receipt->context->offer;
}

bool PanelWindow::offerToHost(const ReplyOffer &offer, const design::ReplyActions &actions,
                              const std::function<void()> &beforePage)
{
    // The first one set wins, in the order opens, searches, shows. A missing host action still
    // returns true, so the caller does not ask the offer as a request. `beforePage` is called
    // unchecked and must not be empty.
    if (offer.opens) {
        if (actions.openSettings)
            actions.openSettings(*offer.opens);
    } else if (offer.searches) {
        if (actions.searchInSafari)
            actions.searchInSafari(*offer.searches);
    } else if (offer.shows) {
        beforePage();
        if (actions.showPage)
            actions.showPage(*offer.shows);
    } else {
        return false;
    }
    return true;
}

QString PanelWindow::textList(const QStringList &texts)
{
    QStringList quoted;
    for (const QString &text : texts)
        quoted.append(u'"' + text + u'"');
    return u'[' + quoted.join(QStringLiteral(", ")) + u']';
}

// `hide` is called in each case without a check, so it must be callable; `open` and the commands
// may be empty.
void PanelWindow::actOnFile(const QString &path, FileAction action, const design::FileCommands &commands,
                            const std::function<void(const Place &)> &open, const std::function<void()> &hide)
{
    const QUrl url = QUrl::fromLocalFile(path);
    switch (action) {
    case FileAction::open:
        if (commands.open)
            commands.open(url);
        hide();
        break;
    case FileAction::showInOrvane:
        hide();
        if (open)
            open(Place { Place::Kind::file, path, std::nullopt });
        break;
    case FileAction::showInFinder:
        if (commands.reveal)
            commands.reveal({ url });
        hide();
        break;
    }
}

} // namespace orvane::agentui
