/*
 * Reads a recorded run, plays it through a replay engine into a run model, and only then builds
 * the QML scene, so the card is created over a model that has already folded its events. The
 * replay and the optional put-back share one five-second deadline, and the wait for the layout has
 * its own. A failure before the card is shown leaves a message in `problem` and returns null,
 * which also destroys everything built so far. The caller owns the returned object, and the window
 * lives exactly as long as it does.
 */
#include "tools/OrvaneShot/RunViewShot.h"

#include "OrvaneAgentUI/AgentUIModule.h"
#include "OrvaneDesign/Chrome/OrvaneWindow.h"
#include "OrvaneDesign/DesignModule.h"
#include "OrvaneDesign/Reply/ChangesCard.h"
#include "OrvaneDesign/Reply/ReplyImages.h"
#include "OrvaneMachineUI/Runs/RunModel.h"
#include "OrvaneQuonLive/Replay/ReplayEngine.h"
#include "OrvaneSpec/Concurrency/Clock.h"
#include "tools/OrvaneShot/RunShots.h"
#include "tools/OrvaneShot/WindowShots.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

namespace orvane::shot {

// The order of the members matters, since they are destroyed from last to first: the window with
// its items goes before the QML engine, and both go before the model they show. The model holds a
// reference to the replay engine, so that one is declared first.
struct RunViewShot::Parts {
    std::unique_ptr<live::ReplayEngine> engine;
    std::unique_ptr<machineui::RunModel> model;
    QQmlEngine qml;
    QQuickWindow window;
};

RunViewShot::RunViewShot()
    : m_parts(std::make_unique<Parts>())
{
}

RunViewShot::~RunViewShot() = default;

QQuickWindow *RunViewShot::window() const
{
    return &m_parts->window;
}

std::unique_ptr<RunViewShot> RunViewShot::show(const Choice &choice, QString &problem)
{
    // A file that cannot be read and a file that reads well but holds no run are told apart only
    // by the message; both end here, so `first()` below has a run to return.
    const auto recorded = live::readRecordedRunFile(choice.recording);
    if (!recorded || recorded->isEmpty()) {
        problem = recorded ? QStringLiteral("The file holds no recorded run.") : recorded.error();
        return nullptr;
    }
    std::unique_ptr<RunViewShot> shot(new RunViewShot);
    Parts &parts = *shot->m_parts;
    parts.engine = std::make_unique<live::ReplayEngine>(
        *recorded, live::ReplayEngine::Options { false, choice.until, false }, Clock::system());
    parts.model = std::make_unique<machineui::RunModel>(*parts.engine, Clock::system());
    // Both preloaders are set before `ask`, so they are in place when the first event is folded.
    parts.model->setPicturePreloader(&design::preloadReplyPictures);
    parts.model->setChangePreloader(
        [](QList<Change> changes, int limit, design::PutBackTest isPutBack, std::chrono::milliseconds wait) {
            return design::preloadChangeThumbnails(std::move(changes), limit, std::move(isPutBack), wait, 1.0,
                                                   design::ThumbnailCache::shared(), Clock::system());
        });
    const std::optional<QUuid> id = parts.model->ask(recorded->first().request());
    if (!id) {
        problem = QStringLiteral("The recorded run has no request.");
        return nullptr;
    }
    // Until its stream ended, or every event it was given was folded.
    const QDeadlineTimer deadline(5000);
    // Without a chosen end this is the index of the last recorded event: 12 events give 11, and
    // the loop stops once `lastSeq` reaches 11. A run that stops working ends it sooner, and the
    // deadline ends it in any case.
    const int last = choice.until.value_or(int(recorded->first().events.size()) - 1);
    while (!deadline.hasExpired() && parts.model->isWorking() && parts.model->run(*id)->lastSeq < last) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        parts.model->flush();
    }
    if (choice.putBack)
        putBackAndWait(*parts.model, *id, deadline);

    agentui::installAgentUI(parts.qml);

    installBackdrop(parts.qml);
    const QSize size(600, 760);
    design::OrvaneWindow::make(parts.window, design::OrvaneWindow::Kind::window, size, std::nullopt);
    // The runs' file lines speak of this process's home folder.
    design::handHomeFolder(parts.qml, parts.window, QDir::homePath());
    // For example, a recording `lease.json` in the window style, played until 7 with its steps
    // open, gives `run-lease-window-until-7-steps`. The parts that do not apply are empty strings
    // and leave no trace in the name.
    parts.window.setObjectName(
        QStringLiteral("run-%1-%2%3%4%5")
            .arg(QFileInfo(choice.recording).completeBaseName(),
                 choice.compact ? QStringLiteral("compact") : QStringLiteral("window"),
                 choice.until ? QStringLiteral("-until-%1").arg(*choice.until) : QString(),
                 choice.stepsOpen ? QStringLiteral("-steps") : QString(),
                 choice.putBack ? QStringLiteral("-put-back") : QString()));
    parts.window.resize(size);
    QQmlComponent component(&parts.qml);
    // The card sits 24 from each edge, which is where both 48s come from: at a width of 600 the
    // card is 552 wide. The root's implicit height is what the loop at the end reads to size the
    // window.
    component.setData(
        "import QtQuick\nimport OrvaneDesign\nimport OrvaneMachineUI\nimport OrvaneQuon\n"
        "Item { id: root; required property RunModel runs; required property string runID;\n"
        "  required property bool compact; required property bool stepsOpen; anchors.fill: parent\n"
        "  OrvaneBackdrop { anchors.fill: parent }\n"
        "  implicitHeight: card.implicitHeight + 48\n"
        "  RunView { id: card; x: 24; y: 24; width: root.width - 48; model: root.runs; runID: root.runID;\n"
        "    compact: root.compact; showsSteps: root.stepsOpen } }",
        QUrl(QStringLiteral("qrc:/run-view-shot.qml")));
    if (!component.isReady()) {
        problem = component.errorString();
        return nullptr;
    }
    // The root declares these four as required properties, so creating it fails unless each one is
    // handed over at creation.
    const QVariantMap properties {
        { QStringLiteral("runs"), QVariant::fromValue(parts.model.get()) },
        { QStringLiteral("runID"), id->toString(QUuid::WithoutBraces) },
        { QStringLiteral("compact"), choice.compact },
        { QStringLiteral("stepsOpen"), choice.stepsOpen },
    };
    if (!showInWindow(component, properties, parts.window, problem))
        return nullptr;
    // The window as high as the card, once its cards have arrived and its layout has settled.
    const QDeadlineTimer settling(1500);
    int height = 0;
    int steady = 0;
    // The height must stay the same for five passes in a row after the one that first saw it. If
    // the card measures 300 from the start, the first pass sets 300 with a count of 0 and the next
    // five raise the count to 5. Any change starts the count again, and no height below 120 is
    // used.
    while (!settling.hasExpired() && steady < 5) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 40);
        const QQuickItem *root = parts.window.contentItem()->childItems().value(0);
        const int now = root ? std::max(120, int(root->implicitHeight())) : height;
        steady = now == height ? steady + 1 : 0;
        height = now;
        parts.window.resize(size.width(), height);
    }
    return shot;
}

} // namespace orvane::shot
