#include "tools/OrvaneShot/BalanceShot.h"

#include "OrvaneAgentUI/AgentUIModule.h"
#include "OrvaneDesign/Chrome/OrvaneWindow.h"
#include "OrvaneDesign/Icons/ProcessIcon.h"
#include "OrvaneMachineUI/BalanceModel/BalanceModel.h"
#include "OrvaneMachineUI/BalanceModel/ProcessLook.h"
#include "OrvaneQuonLive/Balance/LoadBalancing.h"
#include "OrvaneQuonLive/StandIn/StandInProcesses.h"
#include "OrvaneSpec/Concurrency/Clock.h"
#include "OrvaneSpec/Health/LoadPlan.h"
#include "Platform/DesktopApps.h"
#include "tools/OrvaneShot/WindowShots.h"

#include <QCoreApplication>
#include <QCoroFuture>
#include <QCoroTask>
#include <QDeadlineTimer>
#include <QDir>
#include <QPromise>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>

namespace orvane::shot {

// The order sets the lifetimes: the window and the engine are destroyed before the model they
// show, and balancing goes before the processes it works on.
struct BalanceShot::Parts {
    std::unique_ptr<live::StandInProcesses> processes;
    std::shared_ptr<live::LoadBalancing> balancing;
    std::unique_ptr<machineui::BalanceModel> model;
    std::unique_ptr<machineui::ProcessLook> look;
    std::unique_ptr<design::ProcessIcon> icons;
    QHash<qint32, bool> system; // the scene's processes: the system's or the user's
    // While held, reading and carrying out wait until the shot ends, so the card stays in its phase.
    bool hold = false;
    bool nothing = false; // the scene's reading, with nothing offered
    // Finished once, by the destructor; until then whatever awaits its future stays suspended.
    QPromise<void> release;
    QQmlEngine engine;
    QQuickWindow window;
};

BalanceShot::BalanceShot()
    : m_parts(std::make_unique<Parts>())
{
}

BalanceShot::~BalanceShot()
{
    // A held operation ends before the model goes, so no suspended work is left behind.
    m_parts->release.finish();
    // Finishing the promise does not by itself complete the model's work, so events are handled
    // until it is no longer busy. The wait ends after five seconds even if it still is.
    QDeadlineTimer deadline(5000);
    while (m_parts->model->isBusy() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}

QQuickWindow *BalanceShot::window() const
{
    return &m_parts->window;
}

// "found" has no branch of its own in show: it is what a finished check over the busy scene leaves
// behind.
QStringList BalanceShot::states()
{
    return { "idle", "reading", "found", "nothing", "working", "done", "undone" };
}

std::unique_ptr<BalanceShot> BalanceShot::show(const QString &sandbox, QSize size, const QString &state,
                                               bool compact, QString &problem)
{
    std::unique_ptr<BalanceShot> shot(new BalanceShot);
    Parts &parts = *shot->m_parts;
    const QString support = QDir(sandbox).absoluteFilePath(QStringLiteral(".orvane-quon"));
    if (!QDir().mkpath(support)) {
        problem = QStringLiteral("The sandbox's support folder could not be made.");
        return nullptr;
    }
    const auto scene = state == QStringLiteral("nothing") ? live::StandInProcesses::Scene::calm
                                                          : live::StandInProcesses::Scene::busy;
    parts.nothing = state == QStringLiteral("nothing");
    parts.processes = std::make_unique<live::StandInProcesses>(
        scene, live::RecordFile(QDir(support).filePath(QStringLiteral("stand-in-balance.json"))));
    parts.balancing = std::make_shared<live::LoadBalancing>(*parts.processes, Clock::system());
    // A process counts as the system's when it is not the user's own, or when it is but its path
    // is a system path. Only a user's process outside those paths is stored as false.
    for (const LoadProcess &process : parts.processes->reading(3).processes)
        parts.system.insert(process.pid, !process.isMine || LoadPlan::isSystemPath(process.path));

    // The closures below keep this pointer to Parts, which stays at its heap address when the shot
    // is returned to the caller.
    Parts *held = &parts;
    // The live engine over the scene; "reading" and "working" hold the card there.
    machineui::BalanceModel::Engine engine = machineui::BalanceModel::engineOver(parts.balancing);
    parts.release.start();
    // The capture copies the engine's own find before the assignment replaces it, so the call at
    // the end reaches the live search and not this wrapper again. The captures live in the closure
    // and not in the coroutine, so the closure must outlive a suspended run.
    engine.find = [held, find = engine.find]() -> QCoro::Task<std::optional<BalanceFound>> {
        if (held->hold) {
            co_await held->release.future();
            co_return std::nullopt;
        }
        if (held->nothing) {
            const LoadReading reading = held->processes->reading(3);
            co_return BalanceFound { {}, live::LoadBalancing::nothingToBalance(reading), reading };
        }
        co_return co_await find();
    };
    // Wrapped like find: while held it waits for the release and then returns an empty outcome, so
    // the live apply is never called for a held shot.
    engine.apply = [held, apply = engine.apply](QList<BalanceCandidate> chosen,
                                                LoadReading before) -> QCoro::Task<BalanceOutcome> {
        if (held->hold) {
            co_await held->release.future();
            co_return BalanceOutcome {};
        }
        co_return co_await apply(std::move(chosen), std::move(before));
    };
    // The second argument answers true for any list, so applying goes ahead without a person to
    // confirm it.
    parts.model = std::make_unique<machineui::BalanceModel>(
        engine, [](QList<BalanceCandidate>) -> QCoro::Task<bool> { co_return true; });

    // Icons of installed apps by name only: the scene's process ids are made up.
    parts.icons = std::make_unique<design::ProcessIcon>(
        design::ProcessIcon::Lookups { [](qint32) { return std::optional<platform::DesktopApp>(); },
                                       [] { return platform::installedApps().index(); } });
    // A process id that the scene does not contain counts as the user's, since the lookup falls
    // back to false.
    parts.look = std::make_unique<machineui::ProcessLook>(machineui::ProcessLook::Lookups {
        [held](qint32 pid, const QString &name) { return held->icons->iconSource(pid, name); },
        [](qint32) { return QString(); }, [held](qint32 pid) { return held->system.value(pid, false); } });

    machineui::BalanceModel &model = *parts.model;
    if (state == QStringLiteral("reading")) {
        // Set before the check starts, because find reads the flag when it runs. The check is
        // started and not waited for: it can end only once the destructor releases it.
        parts.hold = true;
        model.startCheck();
    } else if (state != QStringLiteral("idle")) {
        QCoro::waitFor(model.check());
        if (state == QStringLiteral("working")) {
            // Held only now, after the check has completed; set any earlier, the wait above would
            // never return.
            parts.hold = true;
            model.startApply();
        } else if (state == QStringLiteral("done") || state == QStringLiteral("undone")) {
            // "undone" passes through the same apply as "done" first, so that undo has a change to
            // take back.
            QCoro::waitFor(model.apply());
            if (state == QStringLiteral("undone"))
                QCoro::waitFor(model.undo());
        }
    }

    agentui::installAgentUI(parts.engine);

    installBackdrop(parts.engine);
    design::OrvaneWindow::make(parts.window, design::OrvaneWindow::Kind::window, size, std::nullopt);
    // A compact card in the working state gets the name "balance-compact-working".
    parts.window.setObjectName(QStringLiteral("balance-%1-%2")
                                   .arg(compact ? QStringLiteral("compact") : QStringLiteral("full"), state));
    parts.window.resize(size);
    QQmlComponent component(&parts.engine);
    // The panel leaves 24 on each side, and its height follows the view. In a window 800 wide the
    // panel is 752, and the view is 720 wide in full form or 728 in compact. A view 200 high gives
    // a panel of 232 in full form or 216 in compact.
    component.setData(
        "import QtQuick\nimport OrvaneDesign\nimport OrvaneMachineUI\nimport OrvaneQuon\n"
        "Item { id: root; required property BalanceModel balance; required property ProcessLook "
        "look; required property bool compact; anchors.fill: parent\n"
        "  OrvaneBackdrop { anchors.fill: parent }\n"
        "  DrawnSurface { id: panel; x: 24; y: 24; width: root.width - 48; radius: 14\n"
        "    height: view.implicitHeight + 2 * view.y\n"
        "    BalanceView { id: view; x: root.compact ? 12 : 16; y: root.compact ? 8 : 16\n"
        "      width: panel.width - 2 * x; model: root.balance; look: root.look; compact: "
        "root.compact } } }",
        QUrl(QStringLiteral("qrc:/balance-shot.qml")));
    const QVariantMap properties {
        { QStringLiteral("balance"), QVariant::fromValue(parts.model.get()) },
        { QStringLiteral("look"), QVariant::fromValue(parts.look.get()) },
        { QStringLiteral("compact"), compact },
    };
    // Returning null here runs the destructor too, so an operation held for "reading" or "working"
    // is released on this path as well.
    if (!showInWindow(component, properties, parts.window, problem))
        return nullptr;
    return shot;
}

} // namespace orvane::shot
