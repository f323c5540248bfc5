/*
 * Sets up live services over a sandbox folder, builds the page's models on them, steers those
 * models into the state the options ask for, and then creates the QML page in a window. A class in
 * the unnamed namespace can stand in for the services' activity reader, replaying recorded
 * readings while passing other questions on. Everything made is kept in one Parts object, whose
 * order of declaration matters because the models and the page point at what was made before them.
 * Readings are gathered while no page exists yet; only popovers that need a window are opened
 * after it is shown. A failure returns null and leaves a sentence in the problem argument.
 */
#include "tools/OrvaneShot/CheckupPageShot.h"

#include "OrvaneAgentUI/AgentUIModule.h"
#include "OrvaneDesign/Chrome/OrvaneWindow.h"
#include "OrvaneMachineUI/BalanceModel/BalanceModel.h"
#include "OrvaneMachineUI/BalanceModel/ProcessLook.h"
#include "OrvaneMachineUI/Checkup/CheckupModel.h"
#include "OrvaneMachineUI/Checkup/CheckupPageState.h"
#include "OrvaneMachineUI/Health/HealthHistoryModel.h"
#include "OrvaneMachineUI/Health/VitalsModel.h"
#include "OrvaneQuonLive/Making/OrvaneQuon.h"
#include "OrvaneSpec/Health/ActivityJson.h"
#include "OrvaneSpec/HealthServices/ActivityProviding.h"
#include "OrvaneSpec/HealthServices/HealthRecordReading.h"
#include "OrvaneSpec/HealthServices/VitalsProviding.h"
#include "OrvaneSpec/Json/Coding.h"
#include "Platform/DesktopApps.h"
#include "Platform/PowerProfiles.h"
#include "Platform/ThreadScheduling.h"
#include "tools/OrvaneShot/WindowShots.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <qcoro/qcorotask.h>

#include <functional>

namespace orvane::shot {

namespace {

// The activity of a fixture file in place of the sandbox's own processes: its readings in turn, moved in
// time so that the last one is now; the sandbox's reader answers everything else.
class FixtureActivity final : public ActivityProviding {
public:
    // The list must hold at least one reading, since the body takes the last one; show() turns an
    // empty list away first. The body reads m_samples because the parameter has already been moved
    // from.
    FixtureActivity(QList<ActivitySample> samples, ActivityProviding &reader)
        : m_samples(std::move(samples))
        , m_reader(reader)
    {
        // One distance serves every date, so the gaps between readings stay as recorded. With a
        // last reading at 10:00:00 and the clock at 12:00:00 the shift is 7,200,000 ms, and a
        // reading of 09:59:58 is given out as 11:59:58.
        m_shift = m_samples.last().totals.date.msecsTo(QDateTime::currentDateTimeUtc());
    }

    // The length of one full round of sample(), which show() uses to decide how often to read.
    qsizetype count() const { return m_samples.size(); }

    // Returns the readings in order and starts over after the last: with three of them, four calls
    // give numbers 0, 1, 2 and 0. The needs asked for are ignored, so a reading is returned with
    // whatever was recorded in it.
    QCoro::Task<std::optional<ActivitySample>> sample(ActivityNeeds) override
    {
        // A copy, because the dates are changed below. Moving them in m_samples itself would add
        // the shift again on each further round.
        ActivitySample sample = m_samples.at(m_next % m_samples.size());
        ++m_next;
        // A process without a recorded start keeps none; only dates that are there are moved.
        const auto moved = [this](std::optional<QDateTime> &date) {
            if (date)
                date = date->addMSecs(m_shift);
        };
        sample.totals.date = sample.totals.date.addMSecs(m_shift);
        for (ProcessRow &row : sample.rows)
            moved(row.started);
        // Start times sit in several places and each has to move by the same amount as the
        // reading's own date, or a process's age would come out wrong by the shift. A session's
        // root is held apart from its list of processes, so both are moved.
        if (sample.agents)
            for (RunningAgent &agent : sample.agents->agents)
                for (AgentSession &session : agent.sessions) {
                    moved(session.root.started);
                    for (ProcessRow &row : session.processes)
                        moved(row.started);
                }
        co_return sample;
    }
    // Details and quitting are passed to the real reader, even though the row may come from the
    // fixture file. The reader's task is handed back as it is, without a coroutine of its own
    // here.
    QCoro::Task<ProcessDetails> details(ProcessRow row) override { return m_reader.details(row); }
    std::optional<QString> refusalToQuit(const ProcessRow &row) const override
    {
        return m_reader.refusalToQuit(row);
    }
    QCoro::Task<QuitOutcome> quit(ProcessRow row, bool force) override { return m_reader.quit(row, force); }
    std::optional<QString> refusalToQuitSession(const AgentSession &session) const override
    {
        return m_reader.refusalToQuitSession(session);
    }
    QCoro::Task<QuitOutcome> quitSession(AgentSession session, bool force) override
    {
        return m_reader.quitSession(session, force);
    }

private:
    QList<ActivitySample> m_samples;
    // Not owned: it belongs to the services, which therefore have to outlive this object.
    ActivityProviding &m_reader;
    qint64 m_shift = 0;
    qsizetype m_next = 0;
};

} // namespace

// Members are destroyed in the reverse of this order. The window goes first and takes the page
// with it, then the QML engine, then the models, and the services they read from go last. Moving a
// member up or down can leave one of them pointing at something already gone.
struct CheckupPageShot::Parts {
    // Empty until show() has made the services, because making them can fail.
    std::optional<live::OrvaneQuon> services;
    // Set only when the sandbox holds a file of readings; otherwise the services' own activity
    // reader is used.
    std::unique_ptr<FixtureActivity> fixture;
    platform::PowerProfilesLowPower lowPower;
    std::unique_ptr<machineui::CheckupModel> model;
    std::unique_ptr<machineui::CheckupPageState> state;
    std::unique_ptr<machineui::VitalsModel> vitals;
    std::unique_ptr<machineui::HealthHistoryModel> history;
    std::unique_ptr<machineui::BalanceModel> balance;
    std::unique_ptr<machineui::ProcessLook> look;
    QQmlEngine engine;
    QQuickWindow window;
};

CheckupPageShot::CheckupPageShot()
    : m_parts(std::make_unique<Parts>())
{
}

// Sampling is stopped while the services still exist, as the members are destroyed only after this
// body. The check is needed because show() may give up before the vitals model is made.
CheckupPageShot::~CheckupPageShot()
{
    if (m_parts->vitals)
        m_parts->vitals->stopSampling();
}

// The window stays the shot's own, so the pointer is good only as long as the shot is kept.
QQuickWindow *CheckupPageShot::window() const
{
    return &m_parts->window;
}

// Each early return drops the half-built shot, whose destructor clears up what was made so far.
// The steps run in a fixed order: services, models, readings, the state to show, the page, and
// last the popovers.
std::unique_ptr<CheckupPageShot> CheckupPageShot::show(const QString &sandbox, QSize size,
                                                       const Options &options, QString &problem)
{
    // The constructor is private, which std::make_unique cannot reach, hence the plain new.
    std::unique_ptr<CheckupPageShot> shot(new CheckupPageShot);
    Parts &parts = *shot->m_parts;

    // A relative sandbox path is resolved against the current directory before the services see
    // it.
    auto made = live::OrvaneQuon::make(live::OrvaneQuon::Options::forSandbox(QDir(sandbox).absolutePath()));
    if (!made) {
        problem = made.error().sentence;
        return nullptr;
    }
    // Moved to its lasting place before any model is made, since the models below are given parts
    // of it by reference.
    parts.services = std::move(*made);
    parts.vitals
        = std::make_unique<machineui::VitalsModel>(*parts.services->vitals, std::chrono::milliseconds(2000),
                                                   [] { return std::chrono::steady_clock::now(); });
    parts.history = std::make_unique<machineui::HealthHistoryModel>(
        parts.services->health, [] { return QDateTime::currentDateTimeUtc(); });
    // The second argument answers false to whatever candidates it is given, without waiting for
    // anyone.
    parts.balance = std::make_unique<machineui::BalanceModel>(
        machineui::BalanceModel::engineOver(parts.services->balancing),
        [](QList<BalanceCandidate>) -> QCoro::Task<bool> { co_return false; });
    parts.look = std::make_unique<machineui::ProcessLook>(machineui::ProcessLook::live());
    machineui::VitalsModel *vitals = parts.vitals.get();
    // A sandbox may hold made-up readings of a busier machine (make-activity-sandbox.py writes them).
    QFile samplesFile(QDir(sandbox).filePath(QStringLiteral("activity-samples.json")));
    // A sandbox without this file is normal and falls through to the services' reader. A file that
    // opens but cannot be decoded, or decodes to an empty list, stops the shot instead, which also
    // keeps the fixture's rule of at least one reading.
    if (samplesFile.open(QIODevice::ReadOnly)) {
        auto samples = json::decode<QList<ActivitySample>>(samplesFile.readAll());
        if (!samples || samples->isEmpty()) {
            problem = QStringLiteral("activity-samples.json holds no readings.");
            return nullptr;
        }
        parts.fixture = std::make_unique<FixtureActivity>(*samples, *parts.services->activity);
    }
    // Bound to the chosen object itself, not a copy, so the model and the loop below advance the
    // same fixture.
    ActivityProviding &activity = parts.fixture ? *parts.fixture : *parts.services->activity;
    parts.model = std::make_unique<machineui::CheckupModel>(
        *parts.services->checkup, activity, [vitals] { return vitals->latest(); },
        machineui::CheckupModel::Machine { nullptr, &platform::processorsOfTheComputer, &parts.lowPower,
                                           QLocale() });
    parts.model->setSandbox(parts.services->isSandbox);
    parts.state
        = std::make_unique<machineui::CheckupPageState>(*parts.model, platform::installedApps(), QLocale());

    // Without this block no checkup is read here and the gauges are not waited for, which leaves
    // the page as it is before a first checkup.
    if (!options.beforeFirstCheckup) {
        // A few readings first, so that the gauges and the network lines have values to draw.
        parts.vitals->setShowsProcesses(true);
        parts.vitals->ensureSampling();
        // The event loop has to run for readings to arrive, so it is turned by hand. The wait ends
        // at three readings or after 20 seconds; running out of time is not reported, and the page
        // is drawn with what has come.
        const QDeadlineTimer deadline(20'000);
        while (parts.vitals->received() < 3 && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        // waitFor runs the event loop until the task is finished, so both the record and the
        // checkup are in the models before the next line.
        QCoro::waitFor(parts.history->load());
        QCoro::waitFor(parts.model->readCheckup());
    }
    // The tab counts only in activity mode, and grouping only together with a tab; in other cases
    // both options are ignored.
    if (options.mode == QStringLiteral("activity")) {
        parts.model->setMode(machineui::CheckupModel::Mode::activity);
        if (!options.tab.isEmpty()) {
            parts.model->setShowsAll(true);
            parts.model->setTabName(options.tab);
            parts.model->setGrouped(options.grouped);
        }
        // Several readings, so that the processes' figures and the shares over time are drawn.
        const qsizetype readings = parts.fixture ? parts.fixture->count() : 3;
        // A fixture of five readings is asked for five times, one round of its list; the sandbox's
        // own processes are read three times.
        for (qsizetype i = 0; i < readings; ++i)
            QCoro::waitFor(parts.model->readActivity());
    }
    // The question itself, past the refusal a sandbox gives for every process it did not start.
    if (options.open == QStringLiteral("quit") && parts.model->sample()
        && !parts.model->sample()->rows.isEmpty())
        parts.model->setQuitAsk(machineui::CheckupModel::QuitAsk { parts.model->sample()->rows.first(), false,
                                                                   QUuid::createUuid() });
    // With no reading, or one without processes, there is nothing to open: the page is drawn
    // without the sheet and no problem is reported.
    if (options.open == QStringLiteral("sheet") && parts.model->sample()
        && !parts.model->sample()->rows.isEmpty())
        parts.model->setDetail(parts.model->sample()->rows.first());
    // Only the check runs here. Opening the popover has to wait until the page is in a window,
    // further down.
    if (options.open == QStringLiteral("balance")) {
        // The popover on what a check of the sandbox's load found.
        QCoro::waitFor(parts.balance->check());
    }
    // "why" needs the list open too, because the popup it looks for later belongs to a row of that
    // list.
    if (options.open == QStringLiteral("findings") || options.open == QStringLiteral("why"))
        parts.model->setFindingsOpen(true);
    // Empty when no checkup has been read, so "area" then has no effect.
    const std::optional<MacCheckup> checkup = parts.model->checkup();
    if (options.open == QStringLiteral("area") && checkup && !checkup->sections.isEmpty())
        parts.model->setArea(checkup->sections.first().area);

    // The QML modules have to be installed before setData(), which resolves the imports while
    // compiling the text.
    agentui::installAgentUI(parts.engine);

    installBackdrop(parts.engine);
    design::OrvaneWindow::make(parts.window, design::OrvaneWindow::Kind::window, size, std::nullopt);
    // The name tells the options apart. Mode "activity", tab "cpu", grouped, "quit" open and a
    // width of 1180 give "checkup-page-activity-cpu-grouped-quit-1180"; an empty option leaves out
    // its part along with its dash.
    parts.window.setObjectName(QStringLiteral("checkup-page-%1%2%3%4-%5")
                                   .arg(options.mode, options.tab.isEmpty() ? QString() : "-" + options.tab,
                                        options.grouped ? QStringLiteral("-grouped") : QString(),
                                        options.open.isEmpty() ? QString() : "-" + options.open)
                                   .arg(size.width()));
    parts.window.resize(size);
    QQmlComponent component(&parts.engine);
    component.setData(
        "import QtQuick\nimport OrvaneDesign\nimport OrvaneMachineUI\nimport OrvaneQuon\n"
        "Item { id: root; required property CheckupPageState checkup; required property bool explains\n"
        "  required property VitalsModel vitals; required property HealthHistoryModel history\n"
        "  required property BalanceModel balance; required property ProcessLook look\n"
        "  anchors.fill: parent\n"
        "  OrvaneBackdrop { anchors.fill: parent }\n"
        "  CheckupPage { anchors.fill: parent; state: root.checkup; shown: false\n"
        "    vitals: root.vitals; history: root.history; balance: root.balance; look: root.look\n"
        "    explainsScore: root.explains } }",
        QUrl(QStringLiteral("qrc:/checkup-page-shot.qml")));
    // The root item declares these as required properties, so they must be given at creation;
    // setting them afterwards would be too late and creation would fail.
    QObject *item = component.createWithInitialProperties(
        { { QStringLiteral("checkup"), QVariant::fromValue(parts.state.get()) },
          { QStringLiteral("explains"), options.open == QStringLiteral("score") },
          { QStringLiteral("vitals"), QVariant::fromValue(parts.vitals.get()) },
          { QStringLiteral("history"), QVariant::fromValue(parts.history.get()) },
          { QStringLiteral("balance"), QVariant::fromValue(parts.balance.get()) },
          { QStringLiteral("look"), QVariant::fromValue(parts.look.get()) } });
    // Null both when the text did not compile and when the object could not be created. Deleting a
    // null item does nothing, so one branch covers either case.
    auto *quick = qobject_cast<QQuickItem *>(item);
    if (!quick) {
        problem = component.errorString();
        delete item;
        return nullptr;
    }
    // Two kinds of parent: the content item makes the page visible in the window, and the window
    // as QObject parent owns it, so the page is deleted with the window and before the engine.
    quick->setParentItem(parts.window.contentItem());
    quick->setParent(&parts.window);
    parts.window.show();
    // Presented once the button has its window: a popover opens only inside one.
    if (options.open == QStringLiteral("balance"))
        parts.balance->setPresented(true);
    // The first finding's "Why it matters", over the page, once the open list has made its rows.
    if (options.open == QStringLiteral("why")) {
        // Goes down the tree of visual children and looks at each item's direct QObject children,
        // as a popup is not itself a visual child. Going depth first in child order makes the
        // first match the one returned. It is a std::function because a lambda held by auto cannot
        // name itself.
        const std::function<QObject *(QQuickItem *)> why = [&why](QQuickItem *from) -> QObject * {
            if (QObject *found
                = from->findChild<QObject *>(QStringLiteral("finding.why"), Qt::FindDirectChildrenOnly))
                return found;
            for (QQuickItem *child : from->childItems())
                if (QObject *found = why(child))
                    return found;
            return nullptr;
        };
        // The rows may not exist yet, so the search is repeated between rounds of events for up to
        // five seconds.
        const QDeadlineTimer deadline(5000);
        QObject *popup = nullptr;
        while (!(popup = why(quick)) && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // If the popup never turned up, as with a checkup that has no findings, the page is shown
        // without it.
        if (popup)
            QMetaObject::invokeMethod(popup, "open");
    }
    return shot;
}

} // namespace orvane::shot
