#include "tools/OrvaneShot/AgentPagesShot.h"

#include "NetworkGate/EgressLedger.h"
#include "OrvaneAgentUI/AgentUIModule.h"
#include "OrvaneAgentUI/Knowledge/KnowledgePageState.h"
#include "OrvaneAgentUI/Routines/RoutinesPageState.h"
#include "OrvaneAgentUI/Settings/AgentSectionModel.h"
#include "OrvaneAgentUI/Settings/ConnectionsModel.h"
#include "OrvaneAgentUI/Settings/SettingsPageState.h"
#include "OrvaneDesign/Chrome/OrvaneWindow.h"
#include "OrvaneDesign/DesignModule.h"
#include "OrvaneDesign/Flight/TrashFlight.h"
#include "OrvaneMachineUI/PrivacyPage/LedgerModel.h"
#include "OrvaneMachineUI/PrivacyPage/PrivacyPageState.h"
#include "tools/OrvaneShot/HealthShot.h"
#include "tools/OrvaneShot/WindowShots.h"

#include <QCoroTask>
#include <QDeadlineTimer>
#include <QDir>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

namespace orvane::shot {

namespace {

// A made-up index of four sources: files read and up to date, the calendar still reading, mail turned
// off in the settings and contacts never asked for. It changes nothing.
class PicturedKnowledge final : public KnowledgeProviding {
public:
    // The summary is filled once here and never changed afterwards, so repeated readings show the
    // same figures. Times are counted back from now, which keeps their age the same on any day.
    PicturedKnowledge()
    {
        KnowledgeSourceState files { KnowledgeSource::files, true, true };
        files.items = 4'812;
        // 1'800 seconds back, so the files source reads as updated half an hour ago.
        files.updated = QDateTime::currentDateTimeUtc().addSecs(-1'800);
        KnowledgeSourceState calendar { KnowledgeSource::calendar, true, true };
        calendar.items = 318;
        // A waiting count above zero beside items already read is what makes the calendar look
        // half done: 318 items in, 42 to go.
        calendar.waiting = 42;
        KnowledgeSourceState contacts { KnowledgeSource::contacts, false, false };
        KnowledgeSourceState mail { KnowledgeSource::mail, false, false };
        KnowledgeSourceState images { KnowledgeSource::images, false, false };
        images.unavailable = QStringLiteral("Text in pictures is not read on this computer.");
        // The list copies each source, so a source has to be complete before this line; a field
        // set later would not reach the summary.
        m_summary.sources = { files, images, calendar, contacts, mail };
        m_summary.bytes = 184'300'000;
        m_summary.isExcludedFromBackup = true;
        m_summary.folder = QStringLiteral("Knowledge");
    }

    QCoro::Task<KnowledgeSummary> summary() override
    {
        // A copy is handed out, so a caller that changes its summary leaves m_summary as it was.
        KnowledgeSummary shown = m_summary;
        co_return shown;
    }
    // Reports success without touching m_summary: a source switched here still has its old state
    // at the next reading.
    QCoro::Task<Expected<Done, KnowledgeFailure>> setSource(KnowledgeSource, bool) override
    {
        co_return Done {};
    }
    QCoro::Task<> update() override { co_return; }
    // Unlike setSource, erasing answers with a failure, since a success would claim an emptied
    // index while summary still reports its items.
    QCoro::Task<Expected<qint64, KnowledgeFailure>> erase() override
    {
        co_return unexpected(KnowledgeFailure { QStringLiteral("This is a picture.") });
    }
    // Nothing in this class announces a change, so the page learns its data from the explicit
    // readAgain in show.
    EveryValueStream<Done> changes() override { return {}; }

private:
    KnowledgeSummary m_summary;
};

// Three connections with fixed states, shared by the knowledge and settings pages through a
// ConnectionsModel.
class PicturedConnections final : public Connecting {
public:
    QList<Connection> connections() const override
    {
        return { Connection::calendar, Connection::contacts, Connection::mail };
    }
    // Contacts has no test of its own and takes the last branch, so a connection added to the list
    // later would also show as not connected until it gets a case here.
    QCoro::Task<ConnectionState> state(Connection connection) override
    {
        co_return connection == Connection::calendar ? ConnectionState::connected()
            : connection == Connection::mail         ? ConnectionState::turnedOff()
                                                     : ConnectionState::notConnected();
    }
    // Connecting changes nothing: it gives the state a plain reading would, so contacts stays not
    // connected afterwards.
    QCoro::Task<ConnectionState> connect(Connection connection) override { return state(connection); }
};

// Files and the whole disk allowed, the accessibility support off.
class PicturedPermissions final : public platform::PermissionsReading {
public:
    // Only accessibility is singled out; every other permission, including one added to the enum
    // later, is reported as allowed.
    platform::PermissionStatus status(platform::Permission permission) override
    {
        return permission == platform::Permission::accessibility ? platform::PermissionStatus::notAllowed
                                                                 : platform::PermissionStatus::allowed;
    }
};

// Three routines (one paused, one waiting on the user) and their recent runs; it changes nothing.
class PicturedRoutines final : public RoutineKeeping {
public:
    // Builds three entries and four runs that refer to each other by routine id. All ids are new
    // on each construction, so nothing may rely on them between two shots.
    PicturedRoutines()
    {
        const QDateTime now = QDateTime::currentDateTime();
        const QString downloads = QDir::home().filePath(QStringLiteral("Downloads"));
        RoutineEntry receipts;
        receipts.routine.id = QUuid::createUuid();
        receipts.routine.trigger
            = { routineTrigger::Schedule { RoutineSchedule { routineDays::Weekdays { { 6 } }, 17, 0 } } };
        receipts.routine.work = QStringLiteral("put this week's receipts into an expense report");
        // The time repeats the schedule's 17, 0 by hand. Nothing computes next from the trigger
        // here, so a change to one needs the same change to the other.
        receipts.next = QDateTime(now.date().addDays(1), QTime(17, 0));
        RoutineRun filed;
        filed.id = QUuid::createUuid();
        // The run carries its routine's id, which is what ties it to the receipts entry. The same
        // run serves as that entry's lastRun and as an item of m_runs.
        filed.routine = receipts.routine.id;
        filed.started = now.addDays(-6);
        filed.result = RoutineRun::Result::done;
        filed.said = QStringLiteral("Made “Expenses, week 50.numbers” from 4 receipts.");
        receipts.lastRun = filed;

        RoutineEntry invoices;
        invoices.routine.id = QUuid::createUuid();
        invoices.routine.trigger = { routineTrigger::Arrival {
            FolderArrival { downloads, { QStringLiteral("pdf") }, QStringLiteral("PDF"), std::nullopt } } };
        invoices.routine.work = QStringLiteral("file invoices into Documents/Invoices by month");
        RoutineRun waiting;
        waiting.id = QUuid::createUuid();
        waiting.routine = invoices.routine.id;
        // Two hours back, which makes this the newest of the four runs.
        waiting.started = now.addSecs(-2 * 3'600);
        waiting.result = RoutineRun::Result::waiting;
        waiting.said
            = QStringLiteral("Left undone: it asks which month a credit note belongs to. It waits for you.");
        // The item lies in the folder the arrival trigger names and ends in pdf like its extension
        // list, so the waiting run agrees with the trigger that is said to have started it.
        waiting.item = QDir(downloads).filePath(QStringLiteral("credit-note-1182.pdf"));
        invoices.lastRun = waiting;

        RoutineEntry tidy;
        tidy.routine.id = QUuid::createUuid();
        tidy.routine.trigger
            = { routineTrigger::Schedule { RoutineSchedule { routineDays::EveryDay {}, 9, 30 } } };
        tidy.routine.work = QStringLiteral("empty the Trash of items older than a month");
        // A paused routine with neither next nor lastRun set, so the page also shows an entry that
        // has no run to report.
        tidy.routine.isPaused = true;

        // The entries are copied into the list, so each lastRun has to be set before this point.
        m_entries = { receipts, invoices, tidy };
        // Starting from filed keeps the routine id and the done result, making this an earlier run
        // of the same routine. It needs an id of its own, or two runs in the list would share one.
        RoutineRun older = filed;
        older.id = QUuid::createUuid();
        older.started = now.addDays(-13);
        older.said = QStringLiteral("Made “Expenses, week 49.numbers” from 7 receipts.");
        RoutineRun gone;
        gone.id = QUuid::createUuid();
        // This id belongs to no entry in m_entries, so the run stands for one whose routine is not
        // in the list.
        gone.routine = QUuid::createUuid();
        gone.started = now.addDays(-9);
        gone.result = RoutineRun::Result::declined;
        gone.said = QStringLiteral("You kept the old screenshots.");
        // Newest first: two hours, six days, nine days and thirteen days ago. runs cuts from the
        // front, so this order decides which runs a short list keeps.
        m_runs = { waiting, filed, gone, older };
    }

    QCoro::Task<QList<RoutineEntry>> entries() override
    {
        QList<RoutineEntry> shown = m_entries;
        co_return shown;
    }
    // Gives at most count runs from the front: a count of 2 yields waiting and filed, and a count
    // above four yields all four without an error.
    QCoro::Task<QList<RoutineRun>> runs(int count) override
    {
        QList<RoutineRun> shown = m_runs.mid(0, count);
        co_return shown;
    }
    EveryValueStream<QUuid> changes() override { return {}; }
    // No text is recognised as a routine here, whatever it says.
    RoutineReading read(const QString &) override { return routineReading::NotARoutine {}; }
    QCoro::Task<Expected<Routine, RoutineFailure>> make(const RoutineTrigger &, const QString &,
                                                        const QString &) override
    {
        co_return unexpected(RoutineFailure { QStringLiteral("This is a picture.") });
    }
    QCoro::Task<> setPaused(const Routine &, bool) override { co_return; }
    // Answers done but leaves m_entries alone, so a reload brings the removed routine back.
    QCoro::Task<Expected<Done, RoutineFailure>> remove(const Routine &) override { co_return Done {}; }

private:
    QList<RoutineEntry> m_entries;
    QList<RoutineRun> m_runs;
};

} // namespace

struct AgentPagesShot::Parts {
    std::shared_ptr<gate::EgressLedger> ledger;
    std::unique_ptr<machineui::LedgerModel> ledgerModel;
    std::unique_ptr<machineui::PrivacyPageState> privacy;
    PicturedKnowledge knowledge;
    PicturedConnections connecting;
    // The pointers are filled only for the page asked for; the others stay null.
    std::unique_ptr<agentui::ConnectionsModel> connections;
    std::unique_ptr<agentui::KnowledgePageState> knowledgePage;
    PicturedPermissions permissions;
    std::unique_ptr<agentui::AgentSectionModel> agent;
    std::unique_ptr<machineui::SettingsHealth> health;
    std::unique_ptr<agentui::SettingsPageState> settings;
    PicturedRoutines routines;
    std::unique_ptr<agentui::RoutinesPageState> routinesPage;
    QQmlEngine engine;
    QQuickWindow window;
};

AgentPagesShot::AgentPagesShot()
    : m_parts(std::make_unique<Parts>())
{
}

// Defined here rather than in the header because Parts is complete only in this file, and the
// unique_ptr needs the full type to delete it.
AgentPagesShot::~AgentPagesShot() = default;

// The window belongs to Parts, so the pointer is good only while the shot lives and callers must
// not delete it.
QQuickWindow *AgentPagesShot::window() const
{
    return &m_parts->window;
}

std::unique_ptr<AgentPagesShot> AgentPagesShot::show(const QString &page, const QString &sandbox, QSize size,
                                                     QString &problem)
{
    // The constructor is private, so make_unique could not call it. Owning the shot from the start
    // means every early return below also destroys the engine, the window and any state made so
    // far.
    std::unique_ptr<AgentPagesShot> shot(new AgentPagesShot);
    Parts &parts = *shot->m_parts;
    // The engine is set up before any setData below, because setData compiles the QML and the
    // imports have to resolve by then.
    agentui::installAgentUI(parts.engine);
    installBackdrop(parts.engine);
    design::OrvaneWindow::make(parts.window, design::OrvaneWindow::Kind::window, size, std::nullopt);
    // The agent pages show this process's home folder, as the real run does.
    design::handHomeFolder(parts.engine, parts.window, QDir::homePath());
    // For the page "settings" at a width of 900 the name is "settings-page-900", so shots of one
    // page at two widths have different names.
    parts.window.setObjectName(QStringLiteral("%1-page-%2").arg(page).arg(size.width()));
    parts.window.resize(size);

    QQmlComponent component(&parts.engine);
    // Each branch inserts exactly the key its QML declares as a required property. The two names
    // have to match, because QML will not create an item whose required property is left unset.
    QVariantMap initial;
    if (page == QStringLiteral("privacy")) {
        // For a sandbox of /tmp/box this opens /tmp/box/.orvane-quon/egress-ledger.jsonl.
        auto opened = gate::EgressLedger::open(
            QDir(sandbox).filePath(QStringLiteral(".orvane-quon/egress-ledger.jsonl")));
        if (!opened) {
            problem = opened.error().sentence();
            return nullptr;
        }
        parts.ledger = *opened;
        parts.ledgerModel = std::make_unique<machineui::LedgerModel>(parts.ledger);
        machineui::PrivacyPageState::Options options;
        options.appName = design::AppName::value();
        options.updateHost = machineui::PrivacyPageState::releaseUpdateHost();
        parts.privacy = std::make_unique<machineui::PrivacyPageState>(*parts.ledgerModel, options);
        // Loaded before the picture, so that it shows the entries rather than the placeholder.
        parts.ledgerModel->start();
        // The loop handles events so that the loading can progress on this thread, for ten seconds
        // at most. When the time runs out the code goes on and shows the page as it then is,
        // without reporting a problem.
        const QDeadlineTimer deadline(10'000);
        while (!parts.ledgerModel->isLoaded() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        component.setData(
            "import QtQuick\nimport OrvaneDesign\nimport OrvaneAgentUI\nimport OrvaneMachineUI\n"
            "import OrvaneQuon\n"
            "Item { id: root; required property PrivacyPageState privacy; anchors.fill: parent\n"
            "  OrvaneBackdrop { anchors.fill: parent }\n"
            "  PrivacyPage { anchors.fill: parent; state: root.privacy } }",
            QUrl(QStringLiteral("qrc:/privacy-page-shot.qml")));
        // Only a plain pointer goes to QML; the unique_ptr in Parts remains the owner. The other
        // pages hand over their state the same way.
        initial.insert(QStringLiteral("privacy"), QVariant::fromValue(parts.privacy.get()));
    } else if (page == QStringLiteral("knowledge")) {
        // The model is made first because the page state's options take a pointer to it. The
        // callback ignores its text, so nothing the model passes to it has an effect.
        parts.connections
            = std::make_unique<agentui::ConnectionsModel>(parts.connecting, [](const QString &) {});
        agentui::KnowledgePageState::Options options;
        options.connections = parts.connections.get();
        parts.knowledgePage = std::make_unique<agentui::KnowledgePageState>(parts.knowledge, options);
        // Runs the event loop until the reading has finished, so the summary is in place before
        // the QML is built.
        QCoro::waitFor(parts.knowledgePage->readAgain());
        component.setData(
            "import QtQuick\nimport OrvaneDesign\nimport OrvaneAgentUI\nimport OrvaneMachineUI\n"
            "import OrvaneQuon\n"
            "Item { id: root; required property KnowledgePageState knowledge; anchors.fill: parent\n"
            "  OrvaneBackdrop { anchors.fill: parent }\n"
            "  KnowledgePage { anchors.fill: parent; state: root.knowledge } }",
            QUrl(QStringLiteral("qrc:/knowledge-page-shot.qml")));
        initial.insert(QStringLiteral("knowledge"), QVariant::fromValue(parts.knowledgePage.get()));
    } else if (page == QStringLiteral("settings")) {
        parts.connections
            = std::make_unique<agentui::ConnectionsModel>(parts.connecting, [](const QString &) {});
        agentui::AgentSwitches switches;
        switches.webSearch = true;
        switches.webAsksFirst = true;
        switches.storageCleaning = true;
        switches.webSources = { WebSource::weather, WebSource::facts };
        // The callback drops the switches it is given, so a change made on the page is not stored
        // anywhere.
        parts.agent = std::make_unique<agentui::AgentSectionModel>(switches, false,
                                                                   [](const agentui::AgentSwitches &) {});
        agentui::SettingsPageState::Options options;
        // The options hold bare pointers into Parts. Their targets are declared before settings
        // there, and so outlive it.
        options.permissions = &parts.permissions;
        options.agent = parts.agent.get();
        options.connections = parts.connections.get();
        options.shortcut = QStringLiteral("Alt+Space");
        options.shortcutChoice = agentui::SettingsShortcut { machineui::SummonShortcut::optionSpace, {} };
        options.showsReadings = true;
        options.showsDownloads = false;
        // The last check is put 3'600 seconds back, so the page shows an update check made an hour
        // ago.
        options.updates = agentui::SettingsUpdates { { UpdateStatus::UpToDate {
                                                         QDateTime::currentDateTimeUtc().addSecs(-3'600) } },
                                                     QStringLiteral("1.0"),
                                                     {} };
        options.selection = agentui::SettingsSelection { true, std::nullopt, {} };
        options.routines = agentui::SettingsRoutines { false, {}, std::nullopt, {} };
        // The rules travel as plain strings under string keys, so the compiler will not notice a
        // misspelt key or value.
        options.tidyRules
            = QVariantMap { { QStringLiteral("on"), QStringList { QStringLiteral("screenshotsByMonth") } },
                            { QStringLiteral("age"), QStringLiteral("twoWeeks") },
                            { QStringLiteral("screenshots"), QStringLiteral("Desktop") },
                            { QStringLiteral("screenshotsLock"), QString() } };
        options.readsWhenActive = false;
        parts.health = HealthShot::pictureSettings();
        // health has to be assigned before this line, as the options take the pointer it holds at
        // this moment.
        options.health = parts.health.get();
        // The options are moved away, so every field must be set above; they are not to be read
        // after this.
        parts.settings = std::make_unique<agentui::SettingsPageState>(std::move(options));
        // Both readings run to their end one after the other before the QML is loaded, so the
        // first frame already has the connection states and the statuses.
        QCoro::waitFor(parts.connections->refresh());
        QCoro::waitFor(parts.settings->readStatuses());
        component.setData(
            "import QtQuick\nimport OrvaneDesign\nimport OrvaneAgentUI\nimport OrvaneMachineUI\n"
            "import OrvaneQuon\n"
            "Item { id: root; required property SettingsPageState settings; anchors.fill: parent\n"
            "  OrvaneBackdrop { anchors.fill: parent }\n"
            "  SettingsPage { anchors.fill: parent; state: root.settings } }",
            QUrl(QStringLiteral("qrc:/settings-page-shot.qml")));
        initial.insert(QStringLiteral("settings"), QVariant::fromValue(parts.settings.get()));
    } else if (page == QStringLiteral("routines")) {
        parts.routinesPage = std::make_unique<agentui::RoutinesPageState>(
            parts.routines, agentui::RoutinesPageState::Options {});
        // The entries and runs come from PicturedRoutines, which announces no changes, so the page
        // needs this reload before it is drawn.
        QCoro::waitFor(parts.routinesPage->reload());
        component.setData(
            "import QtQuick\nimport OrvaneDesign\nimport OrvaneAgentUI\nimport OrvaneMachineUI\n"
            "import OrvaneQuon\n"
            "Item { id: root; required property RoutinesPageState routines; anchors.fill: parent\n"
            "  OrvaneBackdrop { anchors.fill: parent }\n"
            "  RoutinesPage { anchors.fill: parent; state: root.routines } }",
            QUrl(QStringLiteral("qrc:/routines-page-shot.qml")));
        initial.insert(QStringLiteral("routines"), QVariant::fromValue(parts.routinesPage.get()));
    } else if (page == QStringLiteral("page-frame")) {
        // The page frame's parts together, with the sandbox badge that no page places: a heading with the
        // badge beside it and a card with a card title, over the sandbox folder the picture names.
        component.setData(
            "import QtQuick\nimport OrvaneDesign\nimport OrvaneAgentUI\nimport OrvaneMachineUI\n"
            "import OrvaneQuon\n"
            "Item { id: root; required property string sandbox; anchors.fill: parent\n"
            "  OrvaneBackdrop { anchors.fill: parent }\n"
            "  PageColumn { anchors.fill: parent; maxWidth: 760\n"
            "    heading: Row { spacing: 16\n"
            "      PageHeading { title: \"Storage\"; line: \"What fills this computer's disk.\" }\n"
            "      SandboxBadge { anchors.bottom: parent.bottom; sandbox: root.sandbox } }\n"
            "    PageCard { width: parent.width\n"
            "      CardTitle { width: parent.width; title: \"Disk\"; symbol: \"internaldrive\"; "
            "figure: \"212\"; unit: \"GB free\" } } } }",
            QUrl(QStringLiteral("qrc:/page-frame-shot.qml")));
        // With no sandbox given the badge names the home folder instead, so it always has a path
        // to show.
        initial.insert(QStringLiteral("sandbox"), sandbox.isEmpty() ? QDir::homePath() : sandbox);
    } else {
        // The name is checked last, after the window was made; returning null destroys that window
        // with the shot.
        problem = QStringLiteral("no page named ") + page;
        return nullptr;
    }

    // The component lives only until this function returns, so the page has to be created from it
    // within this call. problem is passed along to carry the reason when that fails.
    if (!showInWindow(component, initial, parts.window, problem))
        return nullptr;
    return shot;
}

} // namespace orvane::shot
