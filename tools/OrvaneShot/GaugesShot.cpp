/*
 * Draws the health gauges in a window of their own from the services of a sandbox folder.
 * sandboxServices makes those services, show builds the models over them and hands the models to a
 * small QML scene, and firstReadings runs the event loop until the vitals model has figures to
 * draw. The two free functions also serve the Health picture, so a change to them reaches both. A
 * call that fails gives nothing back and leaves a sentence in `problem`.
 */
#include "tools/OrvaneShot/GaugesShot.h"

#include "OrvaneAgentUI/AgentUIModule.h"
#include "OrvaneDesign/Chrome/OrvaneWindow.h"
#include "OrvaneMachineUI/Health/HealthHistoryModel.h"
#include "OrvaneMachineUI/Health/VitalsModel.h"
#include "OrvaneQuonLive/Making/OrvaneQuon.h"
#include "OrvaneQuonLive/StandIn/FixtureHealth.h"
#include "OrvaneSpec/HealthServices/HealthRecordReading.h"
#include "OrvaneSpec/HealthServices/VitalsProviding.h"
#include "tools/OrvaneShot/WindowShots.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QDeadlineTimer>
#include <QDir>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

namespace orvane::shot {

std::optional<live::OrvaneQuon> sandboxServices(const QString &sandbox, bool seedHealth, QString &problem)
{
    auto made = live::OrvaneQuon::make(live::OrvaneQuon::Options::forSandbox(QDir(sandbox).absolutePath()));
    if (!made) {
        problem = made.error().sentence;
        return std::nullopt;
    }
    // The seeding is waited for here, so a history model that loads afterwards finds the points
    // already in the Health folder under the services' support folder. Whatever the seeding
    // answers, the services are returned.
    if (seedHealth) {
        // Only an empty record is filled; a record that holds points keeps them.
        const auto seeded = QCoro::waitFor(
            live::FixtureHealth::seed(QDir(made->support).filePath(QStringLiteral("Health")),
                                      QDateTime::currentDateTimeUtc(), QTimeZone::systemTimeZone()));
        Q_UNUSED(seeded);
    }
    return std::move(*made);
}

bool firstReadings(machineui::VitalsModel &vitals, QString &problem)
{
    // Three readings, so that the network lines have a step to draw.
    vitals.setShowsProcesses(true);
    vitals.ensureSampling();
    const QDeadlineTimer deadline(20'000);
    while (vitals.received() < 3 && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    // Three readings are the aim, not a condition: with one or two after 20 seconds the picture is
    // still made, and only zero readings fail.
    if (vitals.received() == 0) {
        problem = QStringLiteral("the sandbox's vitals gave no reading.");
        return false;
    }
    return true;
}

// Members are destroyed from last to first: the window with the scene it owns, then the engine,
// then the models, and at last the services the models refer to. Another order could leave a
// binding or a model pointing at something already gone.
struct GaugesShot::Parts {
    std::optional<live::OrvaneQuon> quon;
    std::unique_ptr<machineui::VitalsModel> vitals;
    std::unique_ptr<machineui::HealthHistoryModel> history;
    QQmlEngine engine;
    QQuickWindow window;
};

GaugesShot::GaugesShot()
    : m_parts(std::make_unique<Parts>())
{
}

GaugesShot::~GaugesShot()
{
    if (m_parts->vitals)
        m_parts->vitals->stopSampling();
}

QQuickWindow *GaugesShot::window() const
{
    return &m_parts->window;
}

std::unique_ptr<GaugesShot> GaugesShot::show(const QString &sandbox, QSize size, const Choice &choice,
                                             QString &problem)
{
    // Both words are checked before anything is made, so a misspelt span neither starts services
    // nor seeds the record.
    const auto span = fromString<machineui::HistorySpan>(choice.span);
    const auto ranking = fromString<machineui::HealthRanking>(choice.ranking);
    if (!span || !ranking) {
        problem
            = QStringLiteral("the span takes hour, day, week or month; the ranking processor, memory, energy "
                             "or disk.");
        return nullptr;
    }
    std::unique_ptr<GaugesShot> shot(new GaugesShot);
    Parts &parts = *shot->m_parts;
    parts.quon = sandboxServices(sandbox, choice.seedHealth, problem);
    if (!parts.quon)
        return nullptr;

    parts.vitals
        = std::make_unique<machineui::VitalsModel>(*parts.quon->vitals, std::chrono::milliseconds(2000),
                                                   [] { return std::chrono::steady_clock::now(); });
    parts.vitals->setRanking(*ranking);
    parts.history = std::make_unique<machineui::HealthHistoryModel>(
        parts.quon->health, [] { return QDateTime::currentDateTimeUtc(); });
    parts.history->setSpan(*span);
    QCoro::waitFor(parts.history->load());
    if (!choice.reading && !firstReadings(*parts.vitals, problem))
        return nullptr;

    agentui::installAgentUI(parts.engine);

    installBackdrop(parts.engine);
    design::OrvaneWindow::make(parts.window, design::OrvaneWindow::Kind::window, size, std::nullopt);
    // A span of day, a ranking of processor and a width of 900 give "gauges-day-processor-900";
    // without sampling the name is "gauges-reading-900". The first arg call fills %1 and %2, the
    // second %3.
    parts.window.setObjectName(
        choice.reading
            ? QStringLiteral("gauges-reading-%1").arg(size.width())
            : QStringLiteral("gauges-%1-%2-%3").arg(choice.span, choice.ranking).arg(size.width()));
    parts.window.resize(size);
    QQmlComponent component(&parts.engine);
    component.setData("import QtQuick\nimport OrvaneDesign\nimport OrvaneMachineUI\nimport OrvaneQuon\n"
                      "Item { id: root; required property VitalsModel vitals;\n"
                      "  required property HealthHistoryModel history; anchors.fill: parent\n"
                      "  OrvaneBackdrop { anchors.fill: parent }\n"
                      "  HealthGauges { x: 28; y: 22; width: root.width - 56; vitals: root.vitals;\n"
                      "    history: root.history; historyReads: false } }",
                      QUrl(QStringLiteral("qrc:/gauges-shot.qml")));
    if (!component.isReady()) {
        problem = component.errorString();
        return nullptr;
    }
    QObject *item = component.createWithInitialProperties(
        { { QStringLiteral("vitals"), QVariant::fromValue(parts.vitals.get()) },
          { QStringLiteral("history"), QVariant::fromValue(parts.history.get()) } });
    auto *quick = qobject_cast<QQuickItem *>(item);
    if (!quick) {
        problem = component.errorString();
        delete item;
        return nullptr;
    }
    // The two parents do different work: the parent item puts the scene into the window's picture,
    // and the object parent makes the window delete it.
    quick->setParentItem(parts.window.contentItem());
    quick->setParent(&parts.window);
    parts.window.show();
    return shot;
}

} // namespace orvane::shot
