/*
 * Keeps the state of the checkup page and decides when anything is read again. The setters write a
 * field through one helper, and those that change what is on screen go on to updateWork(), which
 * starts or cancels the loops, or to readActivityIfShown(), which asks for one reading. Readings
 * are coroutines on the model's thread: each holds a QPointer to the model and tests it after a
 * wait before touching a member. Vitals snapshots arrive apart from these, through
 * updateLoadFinding(), and checkup() joins their finding to the stored checkup. A quit passes from
 * a refusal check to a pending request, then to its confirmation by id.
 */
#include "OrvaneMachineUI/Checkup/CheckupModel.h"

#include "OrvaneDesign/Format/OrvaneFormat.h"
#include "OrvaneDesign/Page/FileCommands.h"
#include "OrvaneSpec/Concurrency/Clock.h"
#include "OrvaneSpec/Health/LoadPlan.h"
#include "OrvaneSpec/Health/ProcessAbout.h"
#include "OrvaneSpec/HealthServices/ActivityProviding.h"
#include "OrvaneSpec/HealthServices/CheckupProviding.h"
#include "Platform/PowerProfiles.h"
#include "Platform/ThreadScheduling.h"

#include <QPointer>

#include <algorithm>
#include <cmath>

namespace orvane::machineui {

using namespace std::chrono_literals;

namespace {

// Stores `value` and notifies only when it differs.
template <typename T, typename Signal>
bool checkupModelWrite(CheckupModel *model, T &field, const T &value, Signal signal)
{
    if (field == value)
        return false;
    // The field is written before the signal goes out, so a directly connected slot that reads the
    // model back gets the new value.
    field = value;
    emit(model->*signal)();
    return true;
}

} // namespace

QString CheckupModel::QuitAsk::name() const
{
    if (const auto *session = std::get_if<Session>(&target))
        return session->name;
    return std::get<ProcessRow>(target).name;
}

CheckupModel::CheckupModel(CheckupProviding &checkupSource, ActivityProviding &activity,
                           std::function<std::optional<VitalsSnapshot>()> live, Machine machine,
                           QObject *parent)
    : QObject(parent)
    , m_checkupSource(checkupSource)
    , m_activity(activity)
    , m_live(std::move(live))
    , m_machine(std::move(machine))
    , m_overviewSlice(new UsageOverviewSlice(this))
{
    // The loops and updateLoadFinding() dereference the clock without a test, so it has to be
    // filled in here.
    if (!m_machine.clock)
        m_machine.clock = &Clock::system();
    // An empty std::function throws when called, and the core count is asked for just below.
    if (!m_machine.activeCores)
        m_machine.activeCores = &platform::processorsOfTheComputer;
    // Read once: glibc's count opens /sys/devices/system/cpu/online at every call, and the figures of a
    // reading ask for it many times. The vitals snapshots keep it true afterwards (updateLoadFinding).
    m_cores = std::max(1, m_machine.activeCores());
    // One slice for each group, owned by the model as its QObject parent. The code that fills the
    // slices dereferences them without a null test and relies on this.
    for (const UsageGroup group : allCases<UsageGroup>())
        m_slices.insert(group, new UsageSlice(group, this));
}

CheckupModel::~CheckupModel()
{
    // The loops and the first readings see the flags and end without touching the model.
    if (m_activityTask)
        m_activityTask->cancel();
    if (m_checkupTask)
        m_checkupTask->cancel();
    if (m_firstReading)
        m_firstReading->cancel();
    m_alive.cancel();
}

int CheckupModel::activeCores() const
{
    return m_cores;
}

std::optional<MacCheckup> CheckupModel::checkup() const
{
    if (!m_readCheckupValue)
        return std::nullopt;
    // The finding goes into a copy. Put into the stored checkup, it would be added once more at
    // every call and would outlast the load that caused it.
    MacCheckup shown = *m_readCheckupValue;
    if (m_loadFinding)
        shown.findings.prepend(*m_loadFinding);
    return shown;
}

UsageSlice *CheckupModel::sliceNamed(const QString &group) const
{
    // A name that is no group gives null.
    const std::optional<UsageGroup> found = fromString<UsageGroup>(group);
    return found ? m_slices.value(*found) : nullptr;
}

void CheckupModel::setReading(bool reading)
{
    checkupModelWrite(this, m_reading, reading, &CheckupModel::readingChanged);
}

void CheckupModel::setMode(Mode mode)
{
    if (checkupModelWrite(this, m_mode, mode, &CheckupModel::modeChanged))
        updateWork();
}

void CheckupModel::setTab(ActivityTab tab)
{
    // In the list of all processes the tab decides what a reading measures, so the sample at hand
    // may lack what the new tab shows.
    if (checkupModelWrite(this, m_tab, tab, &CheckupModel::tabChanged))
        readActivityIfShown();
}

QString CheckupModel::tabName() const
{
    return toString(m_tab);
}

void CheckupModel::setTabName(const QString &name)
{
    // An unknown name leaves the tab as it is.
    if (const std::optional<ActivityTab> tab = fromString<ActivityTab>(name))
        setTab(*tab);
}

void CheckupModel::setActivityView(ActivityView view)
{
    if (checkupModelWrite(this, m_activityView, view, &CheckupModel::activityViewChanged)) {
        // The slices are first filled from the summary already held, so the view is up to date
        // while the new reading is still under way.
        if (m_activityView == ActivityView::summary)
            catchUpSlices();
        readActivityIfShown();
    }
}

void CheckupModel::setSearch(const QString &search)
{
    // No reading is needed: activityLines() applies the search and the grouping to the stored
    // sample when it is called.
    checkupModelWrite(this, m_search, search, &CheckupModel::searchChanged);
}

void CheckupModel::setGrouped(bool grouped)
{
    checkupModelWrite(this, m_grouped, grouped, &CheckupModel::groupedChanged);
}

void CheckupModel::setPerCore(bool perCore)
{
    checkupModelWrite(this, m_perCore, perCore, &CheckupModel::perCoreChanged);
}

void CheckupModel::setFindingsOpen(bool open)
{
    checkupModelWrite(this, m_findingsOpen, open, &CheckupModel::findingsOpenChanged);
}

void CheckupModel::setArea(const std::optional<CheckupArea> &area)
{
    checkupModelWrite(this, m_area, area, &CheckupModel::areaChanged);
}

void CheckupModel::setDetail(const std::optional<ProcessRow> &row)
{
    // Taken before the write, because showsFootprints() looks at m_detail. On the CPU tab of all
    // processes, opening a sheet turns it from false to true and reads; moving from one process to
    // another keeps it true and does not. The same test stops readActivity(), which refreshes the
    // open sheet through here, from starting another reading.
    const bool measured = showsFootprints();
    if (checkupModelWrite(this, m_detail, row, &CheckupModel::detailChanged) && !measured
        && showsFootprints())
        readActivityIfShown();
}

bool CheckupModel::showsFootprints() const
{
    return m_activityView == ActivityView::summary || m_tab == ActivityTab::memory
        || m_tab == ActivityTab::agents || m_detail.has_value();
}

void CheckupModel::setQuitAsk(const std::optional<QuitAsk> &ask)
{
    // A request has no equality: every write is a change.
    m_quitAsk = ask;
    emit quitAskChanged();
}

void CheckupModel::setPageShown(bool shown)
{
    if (checkupModelWrite(this, m_pageShown, shown, &CheckupModel::pageShownChanged)) {
        // isLive() is worked out from the page and window flags and has no field of its own, so
        // their two setters announce it.
        emit liveChanged();
        updateWork();
    }
}

void CheckupModel::setWindowVisible(bool visible)
{
    if (checkupModelWrite(this, m_windowVisible, visible, &CheckupModel::windowVisibleChanged)) {
        emit liveChanged();
        updateWork();
    }
}

void CheckupModel::setSandbox(bool sandbox)
{
    checkupModelWrite(this, m_isSandbox, sandbox, &CheckupModel::isSandboxChanged);
}

QCoro::Task<> CheckupModel::readCheckup()
{
    QPointer<CheckupModel> self(this);
    const quint64 number = ++m_checkupReadsBegun;
    ++m_checkupReadsInFlight;
    // Set before the first wait. A QCoro task runs at once up to there, so updateWork() already
    // finds m_reading true when it is called again and starts no second first checkup.
    setReading(true);
    std::optional<VitalsSnapshot> snapshot = m_live ? m_live() : std::nullopt;
    CheckupProviding &source = m_checkupSource;
    MacCheckup read = co_await source.checkup(std::move(snapshot));
    if (!self)
        co_return;
    // A checkup that ends after a later one was shown is older than what the page shows: its
    // findings and its history are dropped.
    const bool newest = number > m_checkupReadShown;
    // With readings 1 and 2 under way and 2 ending first, the number shown becomes 2; reading 1
    // then fails 1 > 2 and changes neither the checkup nor the history.
    if (newest) {
        m_checkupReadShown = number;
        checkupModelWrite(this, m_readCheckupValue, std::optional(read), &CheckupModel::checkupChanged);
    }
    QList<CheckupPoint> history;
    if (newest)
        history = co_await source.history();
    if (!self)
        co_return;
    // The history is read after the checkup; a later checkup shown meanwhile reads its own.
    if (newest && number == m_checkupReadShown)
        checkupModelWrite(this, m_history, history, &CheckupModel::historyChanged);
    // Reached by dropped readings too, or the count would stay above zero. With two in flight the
    // first to end leaves 1, still reading, and the second leaves 0.
    setReading(--m_checkupReadsInFlight > 0);
}

void CheckupModel::updateWork()
{
    if (m_pageShown && !m_readCheckupValue && !m_reading) {
        // Letting go of the returned task does not stop it: a QCoro coroutine runs on to its end
        // without an owner. That is why the loops below are ended through flags.
        [[maybe_unused]] QCoro::Task<> first = readCheckup();
    }

    if (m_pageShown && m_windowVisible) {
        if (!m_checkupTask) {
            m_checkupTask = CancellationFlag();
            [[maybe_unused]] QCoro::Task<> loop = checkupLoop(*m_checkupTask);
        }
    } else if (m_checkupTask) {
        // The cancel is what ends the loop, which holds its own copy of the flag. The reset lets
        // the next showing start a new loop with a new flag, even while the old one is still
        // finishing.
        m_checkupTask->cancel();
        m_checkupTask.reset();
    }

    // Unlike the loop below, this does not wait for a visible window. The loop sleeps before it
    // reads, so without these readings the page would stay empty for its first pause.
    if (m_pageShown && m_mode == Mode::activity && !m_sample && !m_firstReading) {
        m_firstReading = CancellationFlag();
        [[maybe_unused]] QCoro::Task<> first = firstReadings(*m_firstReading);
    }

    if (m_pageShown && m_windowVisible && m_mode == Mode::activity) {
        if (!m_activityTask) {
            m_activityTask = CancellationFlag();
            [[maybe_unused]] QCoro::Task<> loop = activityLoop(*m_activityTask);
        }
    } else if (m_activityTask) {
        m_activityTask->cancel();
        m_activityTask.reset();
    }
}

void CheckupModel::readActivityIfShown()
{
    if (m_pageShown && m_mode == Mode::activity) {
        [[maybe_unused]] QCoro::Task<> once = readActivity();
    }
}

QCoro::Task<> CheckupModel::firstReadings(CancellationFlag ends)
{
    QPointer<CheckupModel> self(this);
    Clock &clock = *m_machine.clock;
    co_await readActivity();
    if (!self || ends.isCancelled())
        co_return;
    co_await clock.sleep(500ms, ends);
    if (!self || ends.isCancelled())
        co_return;
    co_await readActivity();
    if (!self || ends.isCancelled())
        co_return;
    // If neither reading brought a sample, clearing the flag lets the next updateWork() try again.
    m_firstReading.reset();
}

QCoro::Task<> CheckupModel::checkupLoop(CancellationFlag cancel)
{
    QPointer<CheckupModel> self(this);
    // Bound before any wait, since the loop may come back to the clock after the model is gone.
    Clock &clock = *m_machine.clock;
    for (;;) {
        // The wait comes first because updateWork() has seen to the first checkup. It is counted
        // from the end of the previous checkup, and hiding the page or window starts it over.
        co_await clock.sleep(600s, cancel);
        if (cancel.isCancelled())
            co_return;
        if (self)
            co_await self->readCheckup();
    }
}

QCoro::Task<> CheckupModel::activityLoop(CancellationFlag cancel)
{
    QPointer<CheckupModel> self(this);
    Clock &clock = *m_machine.clock;
    const platform::LowPowerMode *lowPower = m_machine.lowPower;
    while (!cancel.isCancelled()) {
        // Asked anew each turn, so a switch of the power mode counts from the next pause. Without
        // a source the mode counts as off.
        const bool saving = lowPower && lowPower->isOn();
        // A cancelled wait still lets this cycle's reading run, as long as the model is there.
        const auto pause = saving ? 5s : 2s;
        co_await clock.sleep(pause, cancel);
        if (!self)
            co_return;
        co_await self->readActivity();
    }
}

void CheckupModel::updateLoadFinding(const VitalsSnapshot &snapshot)
{
    // The per-core list names the processors online at this reading (the kernel lists only those): a
    // processor brought online or taken offline counts from here on, with nothing read again for it.
    if (!snapshot.cpu.perCore.isEmpty())
        m_cores = int(snapshot.cpu.perCore.size());
    const QDateTime now = m_machine.clock->wallNow();
    // Written as a negated comparison so that a total that is not a number counts as not busy. One
    // reading below the threshold also forgets the start, and the two minutes begin again.
    if (!(snapshot.cpu.total >= busyThreshold)) {
        m_heavySince.reset();
        if (m_loadFinding) {
            m_loadFinding.reset();
            emit checkupChanged();
        }
        return;
    }
    if (!m_heavySince)
        m_heavySince = now;
    const double elapsed = double(m_heavySince->msecsTo(now)) / 1000.0;
    if (elapsed < sustainedSeconds)
        return;
    // Whole minutes, rounded down: 150 seconds give 2. The early return above keeps this at 2 or
    // more, which suits the plural in the title.
    const qint64 minutes = qint64(elapsed / 60);
    const int cores = activeCores();

    QList<VitalsSnapshot::AppUsage> busy;
    for (const VitalsSnapshot::AppUsage &app : snapshot.apps.value_or(QList<VitalsSnapshot::AppUsage>())) {
        // The app's figure is spread over all processors: with 8 of them, 40 gives 5 and counts,
        // while 39 gives less and does not.
        if (app.cpuPercent / cores >= 5)
            busy.append(app);
    }
    // Balance the Load is offered only when its own rule lets it ease some of the busy work; with no
    // app standing out there is nothing to judge, and it may still find work to move.
    const bool eases = busy.isEmpty()
        || std::any_of(busy.cbegin(), busy.cend(), [](const auto &app) { return !app.leftAlone; });
    std::stable_sort(busy.begin(), busy.end(),
                     [](const auto &a, const auto &b) { return a.cpuPercent > b.cpuPercent; });
    // Cut only after `eases` was judged over the whole list, so a third app that can be eased
    // still brings the offer when the two named ones are left alone.
    if (busy.size() > 2)
        busy.resize(2);
    QStringList parts;
    QStringList leftAlone;
    for (const VitalsSnapshot::AppUsage &app : busy) {
        const QString label = app.isApp ? app.name : processDisplayName(app.name);
        parts.append(label + " (" + formatProcessorPercent(app.cpuPercent, cores) + ")");
        // These words are used only when nothing can be eased. Then each busy app has a reason, so
        // the list is not empty.
        if (app.leftAlone)
            leftAlone.append(label + u' ' + LoadPlan::leftAloneWords(*app.leftAlone));
    }
    const QString busiest = parts.isEmpty() ? QString()
                                            : " Most of it is "
            + design::OrvaneFormat::englishList(parts, m_machine.locale).value_or(parts.join(" and ")) + ".";

    CheckupFinding finding;
    finding.id = QStringLiteral("sustained-load");
    finding.area = CheckupArea::performance;
    finding.status = CheckupStatus::attention;
    finding.title = "Your computer has been working hard for " + QString::number(minutes) + " minutes";
    // The 70 is written out and does not follow busyThreshold; change both together.
    finding.detail = "The processor has stayed over " + QString::number(70) + "% busy." + busiest
        + (eases ? QStringLiteral(" Balance the Load finds what can be eased.")
                 : " Balance the Load can ease none of it: " + leftAlone.join(QStringLiteral("; ")) + ".");
    finding.why = QStringLiteral("A processor kept this busy makes everything else slower, warms the "
                                 "computer and runs the battery down.");
    if (eases)
        finding.action = checkup::BalanceLoad {};
    // Title and detail are enough to compare: the other texts are fixed, and the action depends on
    // `eases`, which also changes the detail. The title alone renews the finding each minute.
    if (!m_loadFinding || m_loadFinding->title != finding.title || m_loadFinding->detail != finding.detail) {
        m_loadFinding = finding;
        emit checkupChanged();
    }
}

QList<ActivityLine> CheckupModel::activityLines() const
{
    // The namespace is needed to reach the free function, since the plain name finds this member.
    return machineui::activityLines(m_sample, m_search, m_grouped);
}

void CheckupModel::announce(const QString &text, const QString &symbol) const
{
    if (m_actions && m_actions->announce)
        m_actions->announce(design::Confirmation::announce(text, symbol));
}

void CheckupModel::askToQuit(const ProcessRow &row, bool force)
{
    if (const std::optional<QString> refusal = m_activity.refusalToQuit(row)) {
        announce(*refusal, QStringLiteral("lock"));
        return;
    }
    // A new request replaces the pending one, and its fresh id makes a late answer to the old one
    // do nothing in confirmQuit().
    setQuitAsk(QuitAsk { row, force, QUuid::createUuid() });
}

void CheckupModel::askToQuitSession(const AgentSession &session, const RunningAgent &agent, bool force)
{
    if (const std::optional<QString> refusal = m_activity.refusalToQuitSession(session)) {
        announce(*refusal, QStringLiteral("lock"));
        return;
    }
    setQuitAsk(QuitAsk { QuitAsk::Session { session, agent.name }, force, QUuid::createUuid() });
}

QCoro::Task<> CheckupModel::confirmQuit(QUuid id)
{
    if (!m_quitAsk || m_quitAsk->id != id)
        co_return;
    // Copied before the request is cleared, and cleared before the wait, so a second confirmation
    // with the same id finds nothing to quit. `session` below points into this copy, which lives
    // as long as the coroutine.
    const QuitAsk ask = *m_quitAsk;
    setQuitAsk(std::nullopt);
    QPointer<CheckupModel> self(this);
    ActivityProviding &activity = m_activity;
    const auto *session = std::get_if<QuitAsk::Session>(&ask.target);
    QuitOutcome outcome;
    if (session)
        outcome = co_await activity.quitSession(session->session, ask.force);
    else
        outcome = co_await activity.quit(std::get<ProcessRow>(ask.target), ask.force);
    if (!self)
        co_return;
    const QString name = ask.name();
    if (const auto *refused = std::get_if<QuitOutcome::Refused>(&outcome.value)) {
        announce(refused->sentence, QStringLiteral("lock"));
    } else if (std::holds_alternative<QuitOutcome::StillRunning>(outcome.value)) {
        announce(name
                     + QStringLiteral(
                         " is still running \u00B7 it may be asking to save. Force Quit closes it at once"),
                 QStringLiteral("exclamationmark.circle"));
    } else {
        const QString text = session ? QString("Ended the " + name + " session")
            : ask.force              ? QString("Force quit " + name)
                                     : QString("Quit " + name);
        announce(text, QStringLiteral("checkmark.circle"));
        // The sheet has to be closed here: readActivity() leaves it as it was when no row matches
        // its process.
        if (!session && m_detail && m_detail->pid == std::get<ProcessRow>(ask.target).pid)
            setDetail(std::nullopt);
    }
    // Read after every outcome, refusals included, and whether or not the page is shown.
    co_await readActivity();
}

} // namespace orvane::machineui
