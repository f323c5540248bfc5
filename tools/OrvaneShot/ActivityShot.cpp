/*
 * Replays recorded agent runs through a real run model and shows the outcome in a window, either
 * as the activity page or as the removal sheet. show() reads the recordings, plays them one after
 * another until each has ended or, for the last, asks its question, and only then builds the QML
 * view on the model. Everything the window depends on lives in Parts, so the picture lasts as long
 * as the ActivityShot that show() returns. When a step reports failure, show() sets `problem` and
 * returns null.
 */
#include "tools/OrvaneShot/ActivityShot.h"

#include "OrvaneAgentUI/Activity/ActivityPageState.h"
#include "OrvaneAgentUI/AgentUIModule.h"
#include "OrvaneDesign/Chrome/OrvaneWindow.h"
#include "OrvaneMachineUI/Runs/RemovalSheet.h"
#include "OrvaneMachineUI/Runs/RunModel.h"
#include "OrvaneQuonLive/Replay/ReplayEngine.h"
#include "OrvaneSpec/Concurrency/Clock.h"
#include "tools/OrvaneShot/RunShots.h"
#include "tools/OrvaneShot/WindowShots.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

namespace orvane::shot {

namespace {

// Lets the model fold until `finished` says so or the time is up.
template <typename Finished> void activityShotWait(machineui::RunModel &model, Finished finished)
{
    // The condition is tested before each round, so a run that is already done costs no wait.
    // Running out of the five seconds is not reported; a caller that depends on the outcome must
    // look at the model afterwards.
    const QDeadlineTimer deadline(5000);
    while (!deadline.hasExpired() && !finished()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        model.flush();
    }
}

} // namespace

// The order of the members matters, since they are destroyed from the last to the first: the
// window goes before the QML engine, both go before the page and sheet states their items are
// bound to, and the model goes before the replay engine it refers to.
struct ActivityShot::Parts {
    std::unique_ptr<live::ReplayEngine> engine;
    std::unique_ptr<machineui::RunModel> model;
    agentui::ActivityPageState page;
    machineui::RemovalSheetState sheet;
    QQmlEngine qml;
    QQuickWindow window;
};

ActivityShot::ActivityShot()
    : m_parts(std::make_unique<Parts>())
{
}

// Defined here, where Parts is complete, because the unique_ptr needs the full type to delete it.
ActivityShot::~ActivityShot() = default;

// The shot keeps ownership; the pointer is valid only while the shot lives.
QQuickWindow *ActivityShot::window() const
{
    return &m_parts->window;
}

std::unique_ptr<ActivityShot> ActivityShot::show(View view, const QString &recordings, QSize size,
                                                 QString &problem)
{
    // Oldest first; the last one waits for its answer. The one put back is marked.
    struct Played {
        const char *file;
        bool putBack;
    };
    const QList<Played> played = view == View::page ? QList<Played> { { "failed.jsonl", false },
                                                                      { "web-answer.jsonl", false },
                                                                      { "completed.jsonl", false },
                                                                      { "put-back-whole.jsonl", true },
                                                                      { "removal.jsonl", false } }
                                                    : QList<Played> { { "removal.jsonl", false } };
    QList<live::RecordedRun> recorded;
    for (const Played &one : played) {
        const auto runs = live::readRecordedRunFile(QDir(recordings).filePath(QString::fromUtf8(one.file)));
        if (!runs || runs->isEmpty()) {
            problem = runs ? QStringLiteral("The file holds no recorded run.") : runs.error();
            return nullptr;
        }
        // Each file adds exactly one run, its first, so `played` and `recorded` can be read with
        // the same index below.
        recorded.append(runs->first());
    }

    std::unique_ptr<ActivityShot> shot(new ActivityShot);
    Parts &parts = *shot->m_parts;
    parts.engine = std::make_unique<live::ReplayEngine>(
        recorded, live::ReplayEngine::Options { false, {}, true }, Clock::system());
    parts.model = std::make_unique<machineui::RunModel>(*parts.engine, Clock::system());
    machineui::RunModel &model = *parts.model;
    QUuid last;
    for (qsizetype i = 0; i < played.size(); ++i) {
        const std::optional<QUuid> id = model.ask(recorded[i].request());
        if (!id) {
            problem = QStringLiteral("A recorded run has no request.");
            return nullptr;
        }
        last = *id;
        // With the five recordings of the page this is true at index 4 only; the sheet's single
        // recording is both first and last, so it waits too.
        const bool waits = i == played.size() - 1;
        // The condition also acts: for the earlier runs it answers each question with yes and goes
        // on until the run has ended, while the last run stops at its first question and is left
        // unanswered. The run is looked up afresh each round and may not be there yet.
        activityShotWait(model, [&] {
            const machineui::RunState *run = model.run(*id);
            if (const machineui::RunState::Question *question = run ? run->waitingQuestion() : nullptr) {
                if (waits)
                    return true;
                model.answer(question->request.id, true);
            }
            return run && run->hasEnded();
        });
        // Comes after the run has ended, with a time limit of its own.
        if (played[i].putBack)
            putBackAndWait(model, *id, QDeadlineTimer(5000));
    }

    // The engine must know the modules before setData compiles text that imports them.
    agentui::installAgentUI(parts.qml);

    installBackdrop(parts.qml);
    design::OrvaneWindow::make(parts.window, design::OrvaneWindow::Kind::window, size, std::nullopt);
    parts.window.resize(size);
    QQmlComponent component(&parts.qml);
    QVariantMap initial;
    if (view == View::page) {
        parts.window.setObjectName(QStringLiteral("activity-page-%1").arg(size.width()));
        parts.page.setOffersShow(true);
        parts.page.setModel(&model);
        component.setData(
            "import QtQuick\nimport OrvaneDesign\nimport OrvaneMachineUI\nimport OrvaneAgentUI\nimport "
            "OrvaneQuon\n"
            "Item { id: root; required property ActivityPageState activity; anchors.fill: parent\n"
            "  OrvaneBackdrop { anchors.fill: parent }\n"
            "  ActivityPage { anchors.fill: parent; state: root.activity } }",
            QUrl(QStringLiteral("qrc:/activity-page-shot.qml")));
        // The QML declares this property as required, so it has to be given when the item is
        // created; setting it afterwards would be too late.
        initial.insert(QStringLiteral("activity"), QVariant::fromValue(&parts.page));
    } else {
        parts.window.setObjectName(QStringLiteral("removal-sheet"));
        parts.sheet.setModel(&model);
        parts.sheet.setRunID(last.toString(QUuid::WithoutBraces));
        // Catches the case where the wait above ran out of time or the run ended without asking,
        // which would leave the sheet with nothing to show.
        if (!parts.sheet.hasQuestion()) {
            problem = QStringLiteral("The removal asked nothing.");
            return nullptr;
        }
        component.setData("import QtQuick\nimport OrvaneDesign\nimport OrvaneMachineUI\nimport OrvaneQuon\n"
                          "Item { id: root; required property RemovalSheetState sheet; anchors.fill: parent\n"
                          "  implicitHeight: content.implicitHeight\n"
                          "  OrvaneBackdrop { anchors.fill: parent }\n"
                          "  RemovalSheet { id: content; state: root.sheet } }",
                          QUrl(QStringLiteral("qrc:/removal-sheet-shot.qml")));
        initial.insert(QStringLiteral("sheet"), QVariant::fromValue(&parts.sheet));
    }
    if (!showInWindow(component, initial, parts.window, problem))
        return nullptr;
    if (view == View::removalSheet) {
        // The window as high as the sheet.
        QCoreApplication::processEvents();
        // The events processed just before let the layout settle, so the implicit height is final
        // enough to use. A sheet 433.6 high gives a window of 520x433, one of 80 gives 520x120.
        // With no item in the window, value(0) is null and the size stays.
        if (const QQuickItem *root = parts.window.contentItem()->childItems().value(0))
            parts.window.resize(520, std::max(120, int(root->implicitHeight())));
    }
    return shot;
}

} // namespace orvane::shot
