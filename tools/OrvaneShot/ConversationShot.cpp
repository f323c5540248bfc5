/*
 * Replays recorded runs through a run model and shows the resulting conversation in an agent page,
 * or in the classic page, inside a window. The runs are played to their end before the page is
 * created, so the page starts from a finished thread. The engine, models, store and window live
 * together in one Parts object. The getting-ready store is also shared with the whole process, so
 * it is set before the page is made and taken back when the shot is destroyed. After the window is
 * shown the event loop is run for a set time to let the layout settle, and the scrolled view is
 * then moved to its top.
 */
#include "tools/OrvaneShot/ConversationShot.h"

#include "OrvaneAgentUI/AgentPage/AgentComposer.h"
#include "OrvaneAgentUI/AgentPage/ThreadScroller.h"
#include "OrvaneAgentUI/AgentUIModule.h"
#include "OrvaneDesign/Chrome/OrvaneWindow.h"
#include "OrvaneDesign/Conversation/ConversationPieces.h"
#include "OrvaneDesign/DesignModule.h"
#include "OrvaneMachineUI/Runs/RunModel.h"
#include "OrvaneQuonLive/Replay/ReplayEngine.h"
#include "OrvaneSpec/Agent/GettingReadyStore.h"
#include "OrvaneSpec/Concurrency/Clock.h"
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

namespace {

// Fills in just the path and the name taken from it. The disk is not read, so the file need not
// exist.
FileItem conversationShotFile(const QString &path)
{
    FileItem item;
    item.path = path;
    item.name = QFileInfo(path).fileName();
    return item;
}

// What a tidy home folder might show: screenshots on the Desktop, a document kept three times, old
// installers in Downloads.
WelcomeStarters conversationShotStarters()
{
    // The real home folder is used only to build paths: with /home/me the first copy is named
    // /home/me/Documents/Lease.pdf.
    const QString home = QDir::homePath();
    agentui::NoticedFacts facts;
    facts.desktopScreenshots = 6;
    facts.duplicates
        = DuplicateGroup { QStringLiteral("shot"),
                           2'400'000,
                           { conversationShotFile(home + QStringLiteral("/Documents/Lease.pdf")),
                             conversationShotFile(home + QStringLiteral("/Downloads/Lease.pdf")),
                             conversationShotFile(home + QStringLiteral("/Desktop/Lease.pdf")) } };
    facts.oldInstallers = 3;
    facts.oldInstallerBytes = 1'840'000'000;
    // The same home folder goes along with the facts, so that it matches the start of the paths
    // above.
    return { agentui::starters::noticed(facts, home), agentui::starters::work() };
}

} // namespace

// Destroyed from the bottom up: the window with its page, the QML engine, the store, the composer,
// the model and then the replay engine. The composer points at the model and the model at the
// engine, so each has to come after what it uses.
struct ConversationShot::Parts {
    std::unique_ptr<live::ReplayEngine> engine;
    std::unique_ptr<machineui::RunModel> model;
    agentui::AgentComposer composer;
    MemoryGettingReadyStore gettingReady;
    QQmlEngine qml;
    QQuickWindow window;
};

ConversationShot::ConversationShot()
    : m_parts(std::make_unique<Parts>())
{
}

// The shared store points into Parts, so it is cleared before the members are destroyed; otherwise
// the process would keep a pointer to a store that is gone. It is process-wide, so only one shot's
// store can be in place at a time.
ConversationShot::~ConversationShot()
{
    gettingReady::setSharedStore(nullptr);
}

QQuickWindow *ConversationShot::window() const
{
    return &m_parts->window;
}

// show() compares against "starters", "scrolled" and "classic". It has no branch for "welcome" and
// "thread": those two differ by whether recordings are given.
QStringList ConversationShot::views()
{
    return { QStringLiteral("welcome"), QStringLiteral("starters"), QStringLiteral("thread"),
             QStringLiteral("scrolled"), QStringLiteral("classic") };
}

std::unique_ptr<ConversationShot> ConversationShot::show(const Choice &choice, QString &problem)
{
    std::unique_ptr<ConversationShot> shot(new ConversationShot);
    Parts &parts = *shot->m_parts;
    QList<live::RecordedRun> runs;
    for (const QString &file : choice.recordings) {
        // Two failures lead here, a file that cannot be read, which brings its own error text, and
        // one that reads well but holds no run. The file's name is put before either.
        const auto recorded = live::readRecordedRunFile(file);
        if (!recorded || recorded->isEmpty()) {
            problem = file + QStringLiteral(": ")
                + (recorded ? QStringLiteral("the file holds no recorded run.") : recorded.error());
            return nullptr;
        }
        // Only the first run of a file is played; further ones in the same file are left out.
        runs << recorded->first();
    }
    // The list is passed on and not moved, because the loop below still goes through it.
    parts.engine
        = std::make_unique<live::ReplayEngine>(runs, live::ReplayEngine::Options {}, Clock::system());
    parts.model = std::make_unique<machineui::RunModel>(*parts.engine, Clock::system());
    // Each recorded run is asked for in turn and played to its end.
    for (const live::RecordedRun &run : std::as_const(runs)) {
        // The request recorded with the run is what is asked, in the same order as the engine's
        // list.
        if (!parts.model->ask(run.request())) {
            problem = QStringLiteral("A recorded run could not be asked for.");
            return nullptr;
        }
        // Each run has five seconds of its own. Reaching the limit is not treated as a failure by
        // itself; the loop just moves on to the next run.
        const QDeadlineTimer deadline(5000);
        while (!deadline.hasExpired() && parts.model->isWorking()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            // Flushed after each round of events, before the model is asked again whether it is
            // working.
            parts.model->flush();
        }
    }
    parts.composer.setModel(parts.model.get());
    if (choice.view == QStringLiteral("starters"))
        parts.composer.setStarters(conversationShotStarters());
    // The model has been downloading for two hours and five minutes.
    parts.gettingReady.setDate(QDateTime::currentDateTimeUtc().addSecs(-(2 * 60 + 5) * 60));
    // Shared only after its date is set, and before the page is created, so the page finds the
    // date at its first look. The date lies 125 minutes back, which is 7,500 seconds.
    gettingReady::setSharedStore(&parts.gettingReady);

    agentui::installAgentUI(parts.qml);

    installBackdrop(parts.qml);
    design::OrvaneWindow::make(parts.window, design::OrvaneWindow::Kind::window, choice.size, std::nullopt);
    // The starters and file lines speak of this process's home folder.
    design::handHomeFolder(parts.qml, parts.window, QDir::homePath());
    parts.window.setObjectName(QStringLiteral("agent-%1-%2").arg(choice.view, choice.availability));
    parts.window.resize(choice.size);
    // The classic page takes neither the composer nor the line. The root item still requires both,
    // so one set of initial properties serves either page.
    const bool classic = choice.view == QStringLiteral("classic");
    QQmlComponent component(&parts.qml);
    component.setData(
        QByteArray(
            "import QtQuick\nimport OrvaneDesign\nimport OrvaneAgentUI\nimport OrvaneMachineUI\n"
            "import OrvaneQuon\n"
            "Item { id: root; required property RunModel runs; required property AgentComposer "
            "composer;\n"
            "  required property string availability; required property string line; anchors.fill: parent\n"
            "  OrvaneBackdrop { anchors.fill: parent }\n")
            + (classic ? "  ClassicAgentPage { objectName: \"page\"; anchors.fill: parent; model: "
                         "root.runs; availability: root.availability } }"
                       : "  AgentPage { objectName: \"page\"; anchors.fill: parent; model: root.runs; "
                         "composer: root.composer; availability: root.availability; line: root.line "
                         "} }"),
        QUrl(QStringLiteral("qrc:/conversation-shot.qml")));
    // Errors in the text or its imports show here, before anything is created from it.
    if (!component.isReady()) {
        problem = component.errorString();
        return nullptr;
    }
    const QVariantMap properties {
        { QStringLiteral("runs"), QVariant::fromValue(parts.model.get()) },
        { QStringLiteral("composer"), QVariant::fromValue(&parts.composer) },
        { QStringLiteral("availability"), choice.availability },
        { QStringLiteral("line"), design::agentWords::line(true) },
    };
    if (!showInWindow(component, properties, parts.window, problem))
        return nullptr;
    // Let the turns form and the thread settle at its newest turn.
    const QDeadlineTimer settle(1500);
    // Runs for the full second and a half whatever happens, since there is no signal to wait for.
    while (!settle.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // The page is found by the object name given in the QML text, one level below the root item in
    // the window.
    if (choice.view == QStringLiteral("scrolled")) {
        QQuickItem *page = nullptr;
        for (QQuickItem *root : parts.window.contentItem()->childItems()) {
            for (QQuickItem *child : root->childItems()) {
                if (child->objectName() == QStringLiteral("page"))
                    page = child;
            }
        }
        // A property the page does not have gives an empty value, and the cast turns that into
        // null, so the check below also covers a page without a scroller or thread.
        auto *scroller = page
            ? qobject_cast<agentui::ThreadScroller *>(page->property("scroller").value<QObject *>())
            : nullptr;
        auto *thread
            = page ? qobject_cast<QQuickItem *>(page->property("thread").value<QObject *>()) : nullptr;
        if (!scroller || !thread) {
            problem = QStringLiteral("The page has no thread to scroll.");
            return nullptr;
        }
        // The owner drags the thread back to its top.
        scroller->setOwnerScrolling(true);
        // The position is set from code, so the flag around it is what marks the move as the
        // owner's. Events are handled before the flag is dropped, so that whatever reacts to the
        // new position still finds it set.
        thread->setProperty("contentY", 0);
        QCoreApplication::processEvents();
        scroller->setOwnerScrolling(false);
        // Gives anything that appears on scrolling 600 ms to finish before the picture is taken.
        const QDeadlineTimer shown(600);
        while (!shown.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return shot;
}

} // namespace orvane::shot
