/*
 * Pictures one of four Health views over a sandbox's services: the whole page, the glance, the
 * readings item or the settings section. show makes the services first, then the models in the
 * order in which they depend on one another, and waits for readings, for the balance flow and for
 * a replayed run before any QML is created. The view then decides which QML text is compiled and
 * which models are handed to it. The models are made for whichever view is asked, so a failure to
 * get a reading also ends a settings picture.
 */
#include "tools/OrvaneShot/HealthShot.h"

#include "OrvaneAgentUI/AgentUIModule.h"
#include "OrvaneDesign/Chrome/OrvaneWindow.h"
#include "OrvaneDesign/Icons/ProcessIcon.h"
#include "OrvaneMachineUI/BalanceModel/BalanceModel.h"
#include "OrvaneMachineUI/BalanceModel/ProcessLook.h"
#include "OrvaneMachineUI/Health/HealthHistoryModel.h"
#include "OrvaneMachineUI/Health/HealthPage.h"
#include "OrvaneMachineUI/Health/HealthSettings.h"
#include "OrvaneMachineUI/Health/RunawayBanner.h"
#include "OrvaneMachineUI/Health/VitalsModel.h"
#include "OrvaneMachineUI/Runs/RunModel.h"
#include "OrvaneQuonLive/Making/OrvaneQuon.h"
#include "OrvaneQuonLive/Replay/ReplayEngine.h"
#include "OrvaneSpec/Concurrency/Clock.h"
#include "OrvaneSpec/HealthServices/HealthRecordReading.h"
#include "OrvaneSpec/HealthServices/VitalsProviding.h"
#include "Platform/DesktopApps.h"
#include "Platform/ThreadScheduling.h"
#include "tools/OrvaneShot/GaugesShot.h"
#include "tools/OrvaneShot/WindowShots.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QDeadlineTimer>
#include <QDir>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTimeZone>

namespace orvane::shot {

// The order of the members is the order of dependence, as destruction runs backwards: the window
// and engine go first, `runs` before the `agent` it refers to, `look` before the `icons` it asks,
// and `quon` last because the models work on its services. A new member belongs below whatever it
// refers to.
struct HealthShot::Parts {
    std::optional<live::OrvaneQuon> quon;
    std::unique_ptr<machineui::VitalsModel> vitals;
    std::unique_ptr<machineui::HealthHistoryModel> history;
    std::unique_ptr<machineui::BalanceModel> balance;
    std::unique_ptr<design::ProcessIcon> icons;
    std::unique_ptr<machineui::ProcessLook> look;
    std::unique_ptr<machineui::RunawaySpotlight> spotlight;
    std::unique_ptr<machineui::SettingsHealth> settings;
    std::unique_ptr<live::ReplayEngine> agent;
    std::unique_ptr<machineui::RunModel> runs;
    QQmlEngine engine;
    QQuickWindow window;
};

HealthShot::HealthShot()
    : m_parts(std::make_unique<Parts>())
{
}

HealthShot::~HealthShot()
{
    // The models are null when show gave up early, for instance when the services could not be
    // made, so both are tested before use.
    if (m_parts->vitals)
        m_parts->vitals->stopSampling();
    // A balance still at work gets up to five seconds to end while events are handled. This has to
    // happen in the destructor's body, since the services under the balance are destroyed once the
    // body is left.
    if (m_parts->balance) {
        QDeadlineTimer deadline(5000);
        while (m_parts->balance->isBusy() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
}

QQuickWindow *HealthShot::window() const
{
    return &m_parts->window;
}

namespace {

// The whole page, with an optional layer of outlines over it. While showsFrames is on, a timer
// reads the frames again every 300 ms, so the outlines follow a page that is still laying itself
// out. A frame whose name has no dot counts as a piece and gets a pink outline with its label at
// the top; a name such as "score.title" would get a blue one with the label at the bottom, which
// keeps the two labels apart when frames share a corner.
const char *healthShotPage = R"(import QtQuick
import OrvaneDesign
import OrvaneAgentUI
import OrvaneMachineUI
import OrvaneQuon
Item {
    id: root
    required property VitalsModel vitals
    required property HealthHistoryModel history
    required property BalanceModel balance
    required property var runs
    required property ProcessLook look
    required property RunawaySpotlight spotlight
    required property bool showsFrames
    required property bool scoreOpen
    anchors.fill: parent
    OrvaneBackdrop { anchors.fill: parent }
    HealthPage {
        id: page
        anchors.fill: parent
        vitals: root.vitals
        history: root.history
        balancer: root.balance
        runs: root.runs
        look: root.look
        spotlight: root.spotlight
        canOpenStorage: true
        scoreOpen: root.scoreOpen
    }
    HealthFrames { id: frames; page: page; reads: root.showsFrames }
    Timer { interval: 300; repeat: true; running: root.showsFrames; onTriggered: frames.read() }
    Repeater {
        model: Object.keys(frames.frames)
        Rectangle {
            id: outline
            required property string modelData
            readonly property rect frame: frames.frames[outline.modelData]
            readonly property bool piece: outline.modelData.indexOf(".") < 0
            x: frame.x; y: frame.y; width: frame.width; height: frame.height
            color: "transparent"
            border.width: 1
            border.color: outline.piece ? Appearance.pink : Appearance.blue
            Text {
                x: 3; y: outline.piece ? 2 : outline.height - height - 1
                text: outline.modelData
                font.pixelSize: 9
                color: outline.border.color
            }
        }
    }
})";

// The surface is sized around the glance with 24 on each side: 324 + 48 gives the width of 372,
// and the height follows the glance's own. `parent.parent` climbs from the glance through the
// surface to the root, so putting another item between them would break the binding.
const char *healthShotGlance = R"(import QtQuick
import OrvaneDesign
import OrvaneAgentUI
import OrvaneMachineUI
import OrvaneQuon
Item {
    required property VitalsModel vitals
    anchors.fill: parent
    OrvaneBackdrop { anchors.fill: parent }
    DrawnSurface {
        x: 24; y: 24; width: 372; height: glance.implicitHeight + 48; radius: 20
        VitalsGlance { id: glance; x: 24; y: 24; width: 324; vitals: parent.parent.vitals }
    }
})";

// The readings item, already open, in the middle of a strip 34 high. Its x is rounded because half
// of an odd difference would put it between two pixels: in a strip of 401 an item of 100 would
// start at 150.5.
const char *healthShotItem = R"(import QtQuick
import OrvaneDesign
import OrvaneAgentUI
import OrvaneMachineUI
import OrvaneQuon
Item {
    id: root
    required property VitalsModel vitals
    anchors.fill: parent
    OrvaneBackdrop { anchors.fill: parent }
    Rectangle {
        width: parent.width; height: 34
        color: Appearance.drawnFill
        Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 1; color: Appearance.separator }
        MacReadingsItem {
            x: Math.round((parent.width - width) / 2); anchors.verticalCenter: parent.verticalCenter
            vitals: root.vitals; startsOpen: true
        }
    }
})";

// The section keeps a margin of 28 on both sides, so a window 900 wide gives it 900 - 56 = 844.
const char *healthShotSettings = R"(import QtQuick
import OrvaneDesign
import OrvaneAgentUI
import OrvaneMachineUI
import OrvaneQuon
Item {
    id: root
    required property SettingsHealth health
    anchors.fill: parent
    OrvaneBackdrop { anchors.fill: parent }
    HealthSettingsSection { x: 28; y: 22; width: root.width - 56; health: root.health }
})";

} // namespace

std::unique_ptr<machineui::SettingsHealth> HealthShot::pictureSettings()
{
    // The owner's values as a settings page would hand them: two readings shown, alerts on, a record of
    // 14 MB; each change is stored and handed back to the section made here.
    machineui::SettingsHealth::Values values;
    values.readings = { QStringLiteral("processor"), QStringLiteral("memory") };
    values.alerts = machineui::RunawaySettings { true, 2, 10, 8 };
    values.recordBytes = 14'200'000;
    // The actions have to exist before the section they change, so they share a pointer that is
    // still null here and is filled once the section is made. It does not own the section, so the
    // actions do not keep it alive.
    auto made = std::make_shared<machineui::SettingsHealth *>(nullptr);
    machineui::SettingsHealth::Actions actions;
    actions.onReadouts = [made](QStringList readings, QString style) {
        // Each action starts from the section's present values and replaces just its own part.
        // Hiding the memory reading, for example, leaves the alerts and the record's size as they
        // were.
        machineui::SettingsHealth::Values next = (*made)->values();
        next.readings = std::move(readings);
        next.style = std::move(style);
        (*made)->setValues(next);
    };
    actions.onAlerts = [made](machineui::RunawaySettings alerts) {
        machineui::SettingsHealth::Values next = (*made)->values();
        next.alerts = alerts;
        (*made)->setValues(next);
    };
    auto settings = std::make_unique<machineui::SettingsHealth>(values, actions);
    *made = settings.get();
    return settings;
}

std::unique_ptr<HealthShot> HealthShot::show(const QString &sandbox, QSize size, const Choice &choice,
                                             QString &problem)
{
    std::unique_ptr<HealthShot> shot(new HealthShot);
    Parts &parts = *shot->m_parts;
    parts.quon = sandboxServices(sandbox, choice.seedHealth, problem);
    if (!parts.quon)
        return nullptr;

    parts.vitals
        = std::make_unique<machineui::VitalsModel>(*parts.quon->vitals, std::chrono::milliseconds(2000),
                                                   [] { return std::chrono::steady_clock::now(); });
    parts.history = std::make_unique<machineui::HealthHistoryModel>(
        parts.quon->health, [] { return QDateTime::currentDateTimeUtc(); });
    QCoro::waitFor(parts.history->load());
    // The page, the glance and the alert below all draw on a reading, so this comes before them
    // and ends the picture when none arrives.
    if (!firstReadings(*parts.vitals, problem))
        return nullptr;

    // The second argument is a question about the candidates that is answered with yes at once, so
    // applying the balance does not wait for a person.
    parts.balance = std::make_unique<machineui::BalanceModel>(
        machineui::BalanceModel::engineOver(parts.quon->balancing),
        [](QList<BalanceCandidate>) -> QCoro::Task<bool> { co_return true; });
    // "idle" leaves the flow untouched, "done" checks and then applies, and any other word stops
    // after the check. Both steps are waited for, so the page is created with the flow already in
    // that state.
    if (choice.balanceState != QStringLiteral("idle")) {
        QCoro::waitFor(parts.balance->check());
        if (choice.balanceState == QStringLiteral("done"))
            QCoro::waitFor(parts.balance->apply());
    }
    if (choice.balanceRun) {
        // The agent's balancing, replayed from a recording, shown in the reply.
        const auto recorded
            = live::readRecordedRunFile(QStringLiteral(ORVANE_RUN_RECORDINGS "/balance.jsonl"));
        // A file that cannot be read and a file that holds no run are told apart: the first passes
        // on the reader's own error, the second has a sentence of its own.
        if (!recorded || recorded->isEmpty()) {
            problem = recorded ? QStringLiteral("The file holds no recorded run.") : recorded.error();
            return nullptr;
        }
        parts.agent = std::make_unique<live::ReplayEngine>(*recorded, live::ReplayEngine::Options {},
                                                           Clock::system());
        // The run model refers to the replay engine, so the engine is made first and kept beside
        // it. Without balanceRun both stay null, and the page is handed a null `runs`.
        parts.runs = std::make_unique<machineui::RunModel>(*parts.agent, Clock::system());
        parts.runs->ask(machineui::HealthBalance::request);
        const QDeadlineTimer deadline(5000);
        // The replay moves on through the event loop, so events are handled here until the run
        // ends. After five seconds the picture goes on with as much of the run as has arrived.
        while (parts.runs->isWorking() && !deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            parts.runs->flush();
        }
    }
    // Icons of installed apps by name only: the scene's process ids are made up.
    parts.icons = std::make_unique<design::ProcessIcon>(
        design::ProcessIcon::Lookups { [](qint32) { return std::optional<platform::DesktopApp>(); },
                                       [] { return platform::installedApps().index(); } });
    // The lookup keeps a plain pointer to the parts. They live on the heap under the shot, so the
    // pointer stays good when the shot itself is handed to the caller.
    Parts *held = &parts;
    parts.look = std::make_unique<machineui::ProcessLook>(machineui::ProcessLook::Lookups {
        [held](qint32 pid, const QString &name) { return held->icons->iconSource(pid, name); },
        [](qint32) { return QString(); }, [](qint32) { return false; } });

    parts.spotlight = std::make_unique<machineui::RunawaySpotlight>(*parts.vitals, *parts.quon->workspace,
                                                                    platform::processorsOfTheComputer());
    if (choice.runaway) {
        // The busiest app of the reading, as if it had kept two cores busy for ten minutes.
        const auto &latest = parts.vitals->latest();
        // A reading may come without a list of apps, or with an empty one; then no alert is put
        // forward and the picture is made without it.
        if (latest && latest->apps && !latest->apps->isEmpty()) {
            const VitalsSnapshot::AppUsage &app = latest->apps->first();
            parts.vitals->setSpotlight(machineui::RunawayAlert {
                app.name, app.pid, machineui::RunawayAlert::Processor { 2, 10, 236 },
                QDateTime::currentDateTimeUtc() });
        }
    }

    parts.settings = pictureSettings();

    agentui::installAgentUI(parts.engine);

    installBackdrop(parts.engine);
    design::OrvaneWindow::make(parts.window, design::OrvaneWindow::Kind::window, size, std::nullopt);
    // Views other than the page have fixed names without a width. The page adds its width and at
    // most one ending, with frames before score before balance run: a width of 900 with both
    // frames and scoreOpen gives "health-900-frames".
    const QString name = choice.view == View::settings ? QStringLiteral("health-settings")
        : choice.view == View::glance                  ? QStringLiteral("glance")
        : choice.view == View::readingsItem
        ? QStringLiteral("readings-item")
        : QStringLiteral("health-%1%2")
              .arg(size.width())
              .arg(choice.frames           ? QStringLiteral("-frames")
                       : choice.scoreOpen  ? QStringLiteral("-score")
                       : choice.balanceRun ? QStringLiteral("-balance-run")
                                           : QString());
    parts.window.setObjectName(name);
    parts.window.resize(size);
    QQmlComponent component(&parts.engine);
    const char *source = choice.view == View::settings ? healthShotSettings
        : choice.view == View::glance                  ? healthShotGlance
        : choice.view == View::readingsItem            ? healthShotItem
                                                       : healthShotPage;
    component.setData(source, QUrl(QStringLiteral("qrc:/health-shot.qml")));
    // The names here must match the required properties of the chosen QML text, because an item
    // with a required property left unset is not created. Settings takes `health` alone, the other
    // views take `vitals`, and the page takes the rest as well.
    QVariantMap properties;
    if (choice.view == View::settings)
        properties.insert(QStringLiteral("health"), QVariant::fromValue(parts.settings.get()));
    else
        properties.insert(QStringLiteral("vitals"), QVariant::fromValue(parts.vitals.get()));
    if (choice.view == View::page) {
        properties.insert(QStringLiteral("history"), QVariant::fromValue(parts.history.get()));
        properties.insert(QStringLiteral("balance"), QVariant::fromValue(parts.balance.get()));
        properties.insert(QStringLiteral("runs"), QVariant::fromValue(parts.runs.get()));
        properties.insert(QStringLiteral("look"), QVariant::fromValue(parts.look.get()));
        properties.insert(QStringLiteral("spotlight"), QVariant::fromValue(parts.spotlight.get()));
        properties.insert(QStringLiteral("showsFrames"), choice.frames);
        properties.insert(QStringLiteral("scoreOpen"), choice.scoreOpen);
    }
    if (!showInWindow(component, properties, parts.window, problem))
        return nullptr;
    return shot;
}

} // namespace orvane::shot
