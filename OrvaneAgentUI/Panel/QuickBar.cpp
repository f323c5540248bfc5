/*
 * Turns what the user types, clicks and presses into changes of the panel state and calls on the
 * run model, then signals the view to read its values again. Those values are worked out from
 * `m_state` and `m_model` on each read, so a change without its signal would leave the view stale.
 * Typed requests, chosen rows that ask and offers all meet in `ask`. `useWindows` has to run
 * before the first show, since the window comes from the factory it stores, and `prepareForShow`
 * and `place` then work on that window.
 */
#include "OrvaneAgentUI/Panel/QuickBar.h"

#include "OrvaneAgentUI/Panel/PanelKeySteps.h"
#include "OrvaneAgentUI/Panel/PanelView.h"
#include "OrvaneDesign/Motion/Motion.h"
#include "OrvaneDesign/Prompt/RequestListing.h"
#include "OrvaneSpec/Agent/AgentAvailability.h"

#include <QPointer>
#include <QQmlEngine>

namespace orvane::agentui {

// An unchanged room emits nothing, so placing the bar again on the same screen does not make the
// view recompute its limits.
void QuickBarLayout::setRoom(double room)
{
    if (room == m_room)
        return;
    m_room = room;
    emit roomChanged();
}

QuickBar::Frame QuickBar::windowFrame(const QRectF &available)
{
    // The right edge wins over the left one: on an area 800 wide starting at 0, x becomes -80 and
    // the window sticks out on the left.
    const double x = std::min(available.right() - windowWidth,
                              std::max(available.left(), available.center().x() - windowWidth / 2));
    const double top = available.top() + 0.2 * available.height();
    // On a 1440 by 900 area at the origin, top is 180 and 632 points remain, cut to a room of 440.
    // The window then sits at (280, 148) and is 568 high, the height `useWindows` starts with.
    const double room = std::clamp(available.bottom() - top - barHeight - 10 - 24, smallestRoom, largestRoom);
    return Frame { QRectF(x, top - margin, windowWidth, room + 128), room };
}

// Any part that differs makes a different key, so whatever should animate the area under the bar
// has to be part of it. With no run, the suggested list and two files, `motionKeyText` gives "-
// suggested 2".
QStringList QuickBar::motionKey(const SummonState &state, const machineui::RunState *followed)
{
    QStringList key { state.shownRun() ? state.shownRun()->toString(QUuid::WithoutBraces).toUpper()
                                       : QStringLiteral("-"),
                      state.list() == SummonState::ListMode::suggested ? QStringLiteral("suggested")
                                                                       : QStringLiteral("recents"),
                      QString::number(state.files().size()) };
    if (followed)
        key << runMotionKey(*followed);
    return key;
}

QuickBar::Below QuickBar::belowLimit(const machineui::RunState *followed, const SummonState &state,
                                     double height, double room, const QLocale &locale)
{
    // A cut run in a room of 440 gets 394. The lower bound matters for rooms under 166, which
    // `windowFrame` never gives, as its least room is 200.
    if (followed && (runNeedsMore(*followed, state, locale) || runOverflows(*followed, state, height, room)))
        return { std::max(room - pillRow, leastCut), true };
    return { room, false };
}

QuickBar::Below QuickBar::below() const
{
    return belowLimit(followedRunState(), m_state, m_belowHeight, m_layout.room(), locale);
}

void QuickBar::setBelowHeight(double height)
{
    // The view writes this height and also reads limits that depend on it. Stopping at an equal
    // value ends that round trip once the measurement settles.
    if (height == m_belowHeight)
        return;
    m_belowHeight = height;
    emit belowChanged();
}

QuickBar::QuickBar(machineui::RunModel &model, PanelContext &context, QObject *parent)
    : QObject(parent)
    , PanelWindow(*this, model, context, { hideMs, reducedHideMs, presentAfterMs })
{
    // The presenter's clock holds the bar weakly and falls back to the current UTC time, so
    // calling it after the bar is gone does not touch a dead object.
    m_runArea = std::make_unique<PanelRunPresenter>(PanelRunPresenter::Sources {
        m_model, m_state, m_context, m_frames, panelActions(),
        [self = QPointer<QuickBar>(this)] { return self ? self->now() : QDateTime::currentDateTimeUtc(); },
        locale, PanelRunPresenter::Held::none });
    for (auto signal : { &machineui::RunModel::runsChanged, &machineui::RunModel::threadChanged })
        connect(&m_model, signal, this, &QuickBar::recentRowsChanged);
    for (auto signal : { &PanelContext::showsDownloadsChanged, &PanelContext::downloadsChanged })
        connect(&m_context, signal, this, &QuickBar::recentRowsChanged);
    if (machineui::RecentDownloads *downloads = m_context.downloads())
        connect(downloads, &machineui::RecentDownloads::filesChanged, this, &QuickBar::recentRowsChanged);
    connect(&m_model, &machineui::RunModel::agentUnavailableChanged, this, &QuickBar::placeholderChanged);
    // Each of these can change which run is followed or a part of the motion key, and both are
    // read through `followedRunChanged`. A new input to either needs its signal in this list.
    for (auto signal :
         { &SummonState::shownRunChanged, &SummonState::listChanged, &SummonState::previewRunChanged,
           &SummonState::filesChanged, &SummonState::removalChanged })
        connect(&m_state, signal, this, &QuickBar::followedRunChanged);
    connect(&m_model, &machineui::RunModel::runsChanged, this, &QuickBar::followedRunChanged);
    // The limits under the bar depend on the followed run as well as on the room, so both changes
    // are passed on as `belowChanged`.
    connect(this, &QuickBar::followedRunChanged, this, &QuickBar::belowChanged);
    connect(&m_layout, &QuickBarLayout::roomChanged, this, &QuickBar::belowChanged);
    connect(&m_state, &SummonState::filesChanged, this, &QuickBar::attachedPathsChanged);
    // The bar follows the run that starts working (the model names it before it counts as working).
    for (auto signal : { &machineui::RunModel::currentIDChanged, &machineui::RunModel::isWorkingChanged }) {
        // Both signals run the same check, so the shown run is set once the model is working and
        // has an ID, whichever of the two comes last.
        connect(&m_model, signal, this, [this] {
            if (m_model.isWorking() && m_model.currentID())
                m_state.setShownRun(m_model.currentID());
        });
    }
}

// Stores a factory and makes no window yet; `makeOwnWindow` calls it later. The engine is held
// weakly, so a factory that outlives it passes null on instead of a dangling pointer. The key and
// resign handlers hold the bar by reference, so the window must not outlive the bar.
void QuickBar::useWindows(QQmlEngine &engine)
{
    // The bar reads key codes alone; modifiers do not matter to it.
    makeWindow = [qml = QPointer<QQmlEngine>(&engine)](QuickBar &bar) {
        return hosting(
            qml, QSize(int(windowWidth), 568), QStringLiteral("qrc:/OrvaneAgentUI/qml/QuickBarRoot.qml"),
            QStringLiteral("bar"), &bar,
            [&bar](const PanelKeys::Press &press) { return bar.handleKey(press.code); },
            [&bar] { bar.resigned(); });
    };
}

void QuickBar::toggle()
{
    if (isShown())
        hide();
    else
        show();
}

std::unique_ptr<PanelWindowing> QuickBar::makeOwnWindow()
{
    return makeWindow ? makeWindow(*this) : nullptr;
}

// Needs `window` to exist unless a run is working. A working run is shown again with text and
// files untouched, and a bar still visible and presented keeps its state; otherwise the bar starts
// empty.
void QuickBar::prepareForShow()
{
    if (m_model.isWorking()) {
        m_state.setShownRun(m_model.currentID());
    } else if (!(window->isVisible() && m_state.presented())) {
        m_state.setShownRun(std::nullopt);
        m_state.setText(QString());
        m_state.setList(SummonState::ListMode::suggested);
        m_state.setLit(0);
        m_state.setFiles({});
    }
    // Comes last because the test above reads the old value; clearing it first would reset a bar
    // that is still on screen.
    m_state.setPresented(false);
}

void QuickBar::place()
{
    const auto screens = window->screens();
    const SummonPlacement::Screen *screen
        = SummonPlacement::screenOf(screens, window->mainScreen(), window->mouse());
    // With no screen found, the window places itself through the empty frame and the room keeps
    // its last value.
    if (!screen) {
        window->setFrame(std::nullopt);
        return;
    }
    const Frame frame = windowFrame(screen->available);
    window->setFrame(frame.window);
    m_layout.setRoom(frame.room);
}

const machineui::RunState *QuickBar::followedRunState() const
{
    return displayedRun(m_state, m_model);
}

// The window goes here, while the bar's own members still exist. Its handlers call into the bar,
// and by the time the base class is destroyed `m_layout` would already be gone.
QuickBar::~QuickBar()
{
    dropOwnWindow();
}

PanelActions QuickBar::panelActions()
{
    // Each action reaches the bar only while it exists.
    const auto with = [this](auto act) { return PanelActions::reaching(this, act); };
    PanelActions actions;
    actions.open = with([](QuickBar &bar, const Place &place) { bar.open(place); });
    actions.file
        = with([](QuickBar &bar, const FileItem &item, FileAction action) { bar.fileAction(item, action); });
    actions.undo = with([](QuickBar &bar, QUuid run) { bar.undo(run); });
    actions.attachFiles = with([](QuickBar &bar) { bar.chooseFiles(); });
    // Answers false for every file without needing the bar, so it is not wrapped like the others.
    actions.canRemove = [](const QUrl &) { return false; };
    actions.ask = with([](QuickBar &bar) { bar.send(); });
    actions.choose = with([](QuickBar &bar, const PanelRow &row) { bar.choose(row); });
    actions.typed = with([](QuickBar &bar, const QString &text) { bar.typed(text); });
    actions.dropFile = with([](QuickBar &bar, const QUrl &file) { bar.dropFile(file); });
    actions.attach = with([](QuickBar &bar, const QList<QUrl> &files) { bar.attach(files); });
    actions.openInOrvane = with([](QuickBar &bar) { bar.openInOrvane(); });
    actions.offer = with([](QuickBar &bar, const ReplyOffer &offer) { bar.takeOffer(offer); });
    return actions;
}

// Built anew on each call, so a row index kept from an earlier list has to be checked against the
// new one, as `send` and `chooseRecent` do.
QList<PanelRow> QuickBar::recentRows() const
{
    return recentPanelRows(PanelRuns::of(m_model), m_context, now(), locale);
}

// Typed text goes first. If `sendTyped` does not take it, Return picks the lit row instead,
// provided the recent list is open and no run is shown.
void QuickBar::send()
{
    const auto asked = [this](const QString &typed) {
        ask(typed);
        ++m_caretRequests;
        emit caretRequested();
    };
    if (sendTyped(asked))
        return;
    if (m_state.list() != SummonState::ListMode::recents || m_state.shownRun())
        return;
    const auto rows = recentRows();
    // The lit index may be unset or left from a longer list, so it is checked before use: with
    // three rows, 0 to 2 are accepted.
    if (const auto lit = m_state.lit(); lit && *lit >= 0 && *lit < rows.size())
        choose(rows.at(*lit));
}

// Puts the attached files into the prompt and empties the list after the request is shown. When
// `showAsked` fails, the files and the list mode stay as they were, so the user can try again
// without attaching anything twice.
std::optional<QUuid> QuickBar::ask(const QString &text)
{
    const QList<QUrl> files = m_state.files();
    const auto id
        = m_model.ask(design::RequestListing::prompt(text, files), {}, std::nullopt, files.isEmpty());
    if (!showAsked(id))
        return std::nullopt;
    m_state.setList(SummonState::ListMode::suggested);
    m_state.setFiles({});
    return id;
}

void QuickBar::choose(const PanelRow &row)
{
    if (const auto *asking = std::get_if<PanelRow::Ask>(&row.action)) {
        // Checked before the field is filled, so an unavailable agent leaves the user's text
        // alone.
        if (!agentAvailable())
            return;
        m_state.setText(firstLine(asking->request));
        ask(asking->request);
    } else if (const auto *showing = std::get_if<PanelRow::Show>(&row.action)) {
        // The run may have left the model since the row was built; then nothing changes. The field
        // gets the same first line that `typed` compares with, so the view reporting this text
        // back does not drop the run.
        if (const machineui::RunState *run = m_model.run(showing->run)) {
            m_state.setShownRun(showing->run);
            m_state.setText(firstLine(run->request));
        }
    } else if (const auto *opening = std::get_if<PanelRow::OpenFile>(&row.action)) {
        openFile(opening->file.path);
    }
}

void QuickBar::chooseRecent(int index)
{
    const auto rows = recentRows();
    if (index >= 0 && index < rows.size())
        choose(rows.at(index));
}

// Does nothing while the shown run is still going. Without a shown run it flips between the two
// lists; an ended run is put away and the recents open in its place. Either way the first row is
// lit.
void QuickBar::recents()
{
    if (const machineui::RunState *shown = shownRunState(); shown && !shown->hasEnded())
        return;
    if (!m_state.shownRun()) {
        m_state.setList(m_state.list() == SummonState::ListMode::suggested
                            ? SummonState::ListMode::recents
                            : SummonState::ListMode::suggested);
    } else {
        m_state.setShownRun(std::nullopt);
        m_state.setList(SummonState::ListMode::recents);
    }
    m_state.setLit(0);
}

void QuickBar::typed(const QString &text)
{
    m_state.setText(text);
    // Editing away from an ended run's request puts that run away, while a run still going stays
    // shown whatever is typed.
    if (const machineui::RunState *shown = shownRunState();
        shown && shown->hasEnded() && firstLine(shown->request) != text)
        m_state.setShownRun(std::nullopt);
}

void QuickBar::cleanUp()
{
    hide();
    if (replyActions.showPage)
        replyActions.showPage(QStringLiteral("cleanUp"));
}

// The host's reply actions get the offer first, with a way to hide the bar. An offer they do not
// take is asked as a request, with its text left in the field.
void QuickBar::takeOffer(const ReplyOffer &offer)
{
    if (offerToHost(offer, replyActions, [this] { hide(); }))
        return;
    m_state.setText(offer.request);
    ask(offer.request);
}

void QuickBar::undo(QUuid run)
{
    // Dropping a QCoro task does not stop its coroutine, so the work goes on after this returns
    // and nothing here waits for its result.
    [[maybe_unused]] QCoro::Task<> puttingBack = m_model.putBack(run);
}

// The view has to answer the signal with `filesChosen`, on cancel too: while the chooser counts as
// open, `clickedAt` and `resigned` do not hide the bar.
void QuickBar::chooseFiles()
{
    if (openChooser())
        emit choosingFiles(QUrl::fromLocalFile(m_context.home()));
}

void QuickBar::filesChosen(const QList<QUrl> &files, bool confirmed)
{
    chooserClosed(files, confirmed);
}

// Returns true when the key is taken. Arrows with the list closed are left to the view, while
// Escape is always taken because its last stage hides the bar.
bool QuickBar::handleKey(int keyCode)
{
    const machineui::RunState *shown = shownRunState();
    const bool listOpen = !shown && m_state.list() == SummonState::ListMode::recents;
    if (listOpen && (keyCode == PanelKeys::down || keyCode == PanelKeys::up))
        return PanelKeySteps::moveLit(m_state, keyCode, int(recentRows().size()));
    if (keyCode != PanelKeys::escape)
        return false;
    // Escape's stages: the working run, then the open list, then the bar itself.
    if (PanelKeySteps::escapeRun(m_model, shown))
        return true;
    if (listOpen)
        m_state.setList(SummonState::ListMode::suggested);
    else
        hide();
    return true;
}

bool QuickBar::clickedAt(QPointF inWindow)
{
    // The view reports its frames without the window's margin, so a click at (100, 40) is tested
    // as (68, 8).
    const QPointF at = inWindow - QPointF(margin, margin);
    const bool outside = !m_layout.bar.contains(at) && !(m_layout.below && m_layout.below->contains(at));
    if (outside && !m_chooser.isOpen())
        hide();
    // An outside click counts as taken even when an open chooser keeps the bar up.
    return outside;
}

void QuickBar::resigned()
{
    // Opening the file chooser can take activation from the window; without this test the bar
    // would vanish as soon as the user went to pick a file.
    if (!m_chooser.isOpen())
        hide();
}

// A shown run takes precedence over the recent list, and that over the bare field. A run that
// ended without a receipt reads "ended", since it has no outcome to name.
QString QuickBar::summary() const
{
    QString under;
    if (const machineui::RunState *shown = shownRunState()) {
        // The outcome's own name here, "completed" too.
        const QString status = !shown->hasEnded() ? QStringLiteral("working")
            : !shown->receipt                     ? QStringLiteral("ended")
                                                  : toString(shown->receipt->outcome);
        under = QStringLiteral("run “") + firstLine(shown->request) + QStringLiteral("” ") + status;
    } else if (m_state.list() == SummonState::ListMode::recents) {
        QStringList titles;
        for (const PanelRow &row : recentRows())
            titles.append(row.title);
        under = QStringLiteral("Recents: ") + textList(titles);
    } else {
        under = QStringLiteral("the field alone");
    }
    QStringList names;
    for (const QUrl &file : m_state.files())
        names.append(design::RequestListing::fileName(file));
    return QStringLiteral("shown ") + (isShown() ? QStringLiteral("true") : QStringLiteral("false"))
        + QStringLiteral(", ") + under + QStringLiteral(", field “") + m_state.text()
        + QStringLiteral("”, files ") + textList(names);
}

QVariantList QuickBar::recentRowsForView() const
{
    return panelRowsForView(recentRows());
}

// The ID is in lower case here, while `motionKey` uses upper case, so the two strings do not
// compare equal.
QString QuickBar::followedRunText() const
{
    const machineui::RunState *run = followedRunState();
    return run ? run->id.toString(QUuid::WithoutBraces) : QString();
}

bool QuickBar::followedRunWorks() const
{
    const machineui::RunState *run = followedRunState();
    return run && !run->hasEnded();
}

// A followed run takes the place of the list even when the list mode is still recents.
bool QuickBar::recentsOn() const
{
    return m_state.list() == SummonState::ListMode::recents && !followedRunState();
}

// `dropPath` turns such a path back into a file URL, so the two conversions have to match. A URL
// that is not a local file gives an empty string.
QStringList QuickBar::attachedPaths() const
{
    QStringList paths;
    for (const QUrl &file : m_state.files())
        paths.append(file.toLocalFile());
    return paths;
}

// Shares its signal with `available`, as both come from the model's reason for being unavailable.
QString QuickBar::placeholder() const
{
    const auto why = m_model.agentUnavailable();
    return why ? availability::sentence(*why) : QStringLiteral("Ask Orvane");
}

} // namespace orvane::agentui
