/*
 * Builds a summon panel over a replayed run, or over no run at all, brings it into one named state
 * and then shows it in one of three scenes: on the backdrop, in a window of its own, or as the
 * quick bar. `show` does the common work in a fixed order: check the choice, play the recording,
 * set the state, wait for a search, then build the QML. For the quick bar it hands the half-built
 * object to `showBar`, which reuses its model, context and QML engine and finds the played run in
 * `m_run`. Each scene is measured once its height is steady, and the window is cut to it.
 */
#include "tools/OrvaneShot/SummonPanelShot.h"

#include "OrvaneAgentUI/AgentUIModule.h"
#include "OrvaneAgentUI/Panel/QuickBar.h"
#include "OrvaneAgentUI/Panel/QuickSearch.h"
#include "OrvaneAgentUI/Panel/SummonPanel.h"
#include "OrvaneDesign/Chrome/OrvaneWindow.h"
#include "OrvaneDesign/DesignModule.h"
#include "OrvaneMachineUI/Runs/RunModel.h"
#include "OrvaneQuonLive/Replay/ReplayEngine.h"
#include "OrvaneSpec/Concurrency/Clock.h"
#include "OrvaneSpec/Library/QuickFinding.h"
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
#include <QThread>

namespace orvane::shot {

namespace {

// The quick search's files for the picture: a few documents of the home folder, the newest first.
class SummonShotFinder final : public QuickFinding {
public:
    // The limit only cuts the fixed list; a limit above three simply gives all three files.
    QCoro::Task<QList<FileItem>> recentFiles(int limit) override { co_return files().mid(0, limit); }
    QCoro::Task<QList<FileItem>> filesMatching(QString words, int limit) override
    {
        // Only the file name is searched, without regard to case or to spaces around the words.
        // Typing `lease` finds `Lease Agreement 2026.pdf` and `Lease renewal letter.pdf` but not
        // `Leasing costs.ods`, which has an i where the e should be. Empty words match every file,
        // up to the limit.
        QList<FileItem> found;
        for (const FileItem &file : files())
            if (file.name.contains(words.trimmed(), Qt::CaseInsensitive) && found.size() < limit)
                found.append(file);
        co_return found;
    }

private:
    // The items are only descriptions: nothing is written to the disk or read from it. They are
    // built anew on each call, so their ages of 2, 9 and 40 days always count from the present,
    // and listing them in that order keeps the newest first.
    static QList<FileItem> files()
    {
        const QString home = QDir::homePath();
        const QDateTime now = QDateTime::currentDateTime();
        auto file
            = [&](const QString &relative, const QString &type, LibraryKind kind, qint64 bytes, int daysAgo) {
                  FileItem item;
                  item.path = home + u'/' + relative;
                  item.name = QFileInfo(relative).fileName();
                  item.contentType = type;
                  item.kind = kind;
                  item.size = bytes;
                  item.length = bytes;
                  item.modified = now.addDays(-daysAgo);
                  item.added = item.modified;
                  return item;
              };
        return { file(QStringLiteral("Documents/Lease Agreement 2026.pdf"), QStringLiteral("com.adobe.pdf"),
                      LibraryKind::documents, 482'000, 2),
                 file(QStringLiteral("Downloads/Lease renewal letter.pdf"), QStringLiteral("com.adobe.pdf"),
                      LibraryKind::documents, 96'000, 9),
                 file(QStringLiteral("Documents/Leasing costs.ods"),
                      QStringLiteral("org.oasis-open.opendocument.spreadsheet"), LibraryKind::documents,
                      31'000, 40) };
    }
};

// The run area's pieces size themselves after their content is laid out and their pictures are read:
// waits (at most two seconds) until the item's height has held for a tenth of a second.
void waitForSteadyHeight(const QQuickItem *item)
{
    // No item has this height, so the first turn counts as a change.
    double height = -1;
    // With a height of 300 from the start, turn 0 records it and turns 1 to 5 raise `held` to 5,
    // which ends the loop. A single different reading puts `held` back to 0. A null item ends the
    // loop at once, so callers need not check before calling.
    for (int turn = 0, held = 0; item && turn < 100 && held < 5; ++turn) {
        held = item->implicitHeight() == height ? held + 1 : 0;
        height = item->implicitHeight();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // `processEvents` returns early when nothing is pending. Without this pause an idle loop
        // could count five equal heights in almost no time, before a picture read elsewhere has
        // arrived.
        QThread::msleep(20);
    }
}

} // namespace

// The members are listed so that each comes after what it refers to, because destruction runs the
// other way: the window and the QML engine go first, then the bar and the panel, then the search
// before its finder, and the model before the replay engine. A new member that holds a reference
// belongs below its target.
struct SummonPanelShot::Parts {
    std::unique_ptr<live::ReplayEngine> engine;
    std::unique_ptr<machineui::RunModel> model;
    std::unique_ptr<agentui::PanelContext> context;
    std::unique_ptr<SummonShotFinder> finder;
    std::unique_ptr<agentui::QuickSearch> search;
    std::unique_ptr<agentui::SummonPanel> panel;
    std::unique_ptr<agentui::QuickBar> bar;
    QQmlEngine qml;
    QQuickWindow window;
};

SummonPanelShot::SummonPanelShot()
    : m_parts(std::make_unique<Parts>())
{
}

SummonPanelShot::~SummonPanelShot() = default;

QQuickWindow *SummonPanelShot::window() const
{
    return &m_parts->window;
}

// This one list both decides which states `show` accepts and is joined into the message for a
// wrong one. A state added here without a branch in `show` is accepted and shows the panel as it
// stands.
const QStringList &SummonPanelShot::states()
{
    static const QStringList names { QStringLiteral("suggested"),
                                     QStringLiteral("recents"),
                                     QStringLiteral("mentions"),
                                     QStringLiteral("working"),
                                     QStringLiteral("answer"),
                                     QStringLiteral("unavailable"),
                                     QStringLiteral("question"),
                                     QStringLiteral("files"),
                                     QStringLiteral("receipt"),
                                     QStringLiteral("search"),
                                     QStringLiteral("unavailable-search") };
    return names;
}

std::unique_ptr<SummonPanelShot> SummonPanelShot::show(const Choice &choice, QString &problem)
{
    if (!states().contains(choice.state)) {
        problem = QStringLiteral("--panel-state takes ") + states().join(QStringLiteral(", ")) + u'.';
        return nullptr;
    }
    QList<live::RecordedRun> recorded;
    // A recording is read and played whenever one is given, also for states that could do without
    // it.
    if (choice.recording) {
        const auto read = live::readRecordedRunFile(*choice.recording);
        if (!read || read->isEmpty()) {
            problem = read ? QStringLiteral("The file holds no recorded run.") : read.error();
            return nullptr;
        }
        recorded = *read;
    } else if (choice.state != u"suggested" && choice.state != u"mentions"
               && !choice.state.startsWith(u"unavailable") && choice.state != u"search") {
        // Reached without a recording by `recents`, `working`, `answer`, `question`, `files` and
        // `receipt`, which have nothing to show unless a run was played.
        problem = QStringLiteral("--panel-state ") + choice.state + QStringLiteral(" needs --agent-replay.");
        return nullptr;
    }

    std::unique_ptr<SummonPanelShot> shot(new SummonPanelShot);
    Parts &parts = *shot->m_parts;
    // The engine is made even when `recorded` is empty, because the run model needs one to refer
    // to; in that case nothing is asked of it below.
    parts.engine = std::make_unique<live::ReplayEngine>(
        recorded, live::ReplayEngine::Options { false, choice.until, false }, Clock::system());
    parts.model = std::make_unique<machineui::RunModel>(*parts.engine, Clock::system());
    const QString home = QDir::homePath();
    // The numbers in these starters are plain text and not measured: the picture says 14
    // screenshots and 3.2 GB whatever lies in the home folder.
    parts.context = std::make_unique<agentui::PanelContext>(
        agentui::PanelAccount { QStringLiteral("Ada"), std::nullopt }, QStringLiteral("Home"),
        QList<Starter> {
            Starter::make(QStringLiteral("Tidy the Desktop"),
                          QStringLiteral("14 screenshots are lying on it"), QStringLiteral("Tidy my Desktop"),
                          QStringLiteral("camera.viewfinder")),
            Starter::make(QStringLiteral("Free up space"), QStringLiteral("Old installers take 3.2 GB"),
                          QStringLiteral("Find old installers"), QStringLiteral("shippingbox")) },
        QList<Starter> { Starter::make(
            QStringLiteral("Find a document"), QStringLiteral("Search by what it says"),
            QStringLiteral("Find the lease agreement"), QStringLiteral("doc.text.magnifyingglass")) },
        nullptr, false, nullptr, home);
    // True for both `search` and `unavailable-search`. In the other states the finder and the
    // search are never made, and the panel below is given a null pointer for its search.
    const bool searching = choice.state.endsWith(u"search");
    if (searching) {
        parts.finder = std::make_unique<SummonShotFinder>();
        parts.search = std::make_unique<agentui::QuickSearch>(*parts.finder, Clock::system());
    }
    parts.panel = std::make_unique<agentui::SummonPanel>(*parts.model, *parts.context, parts.search.get());
    agentui::SummonPanel &panel = *parts.panel;
    panel.shape().setShortcut(QStringLiteral("Alt+Space"));
    // A fixed pair of apps stands in for those really running, so the panel offers the same two on
    // each machine.
    panel.runningApps = [] {
        return QList<agentui::RunningApp> {
            { QStringLiteral("Document Viewer"),
              QStringLiteral("/usr/share/applications/org.gnome.Evince.desktop") },
            { QStringLiteral("Text Editor"),
              QStringLiteral("/usr/share/applications/org.gnome.TextEditor.desktop") }
        };
    };

    // Only the first run of the file is asked and played, even if the file holds more.
    if (!recorded.isEmpty()) {
        const std::optional<QUuid> id = parts.model->ask(recorded.first().request());
        // Kept in the object because `showBar` needs the run later and is not handed its id.
        shot->m_run = id;
        if (!id) {
            problem = QStringLiteral("The recorded run has no request.");
            return nullptr;
        }
        const QDeadlineTimer deadline(5000);
        // With `until` at 7, the loop ends when `lastSeq` is 7 and the run is still working, which
        // is how a picture of unfinished work is made. Without it, the index of the last recorded
        // event is the goal.
        const int last = choice.until.value_or(int(recorded.first().events.size()) - 1);
        while (!deadline.hasExpired() && parts.model->isWorking() && parts.model->run(*id)->lastSeq < last) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            parts.model->flush();
        }
        // The put-back gets only what the replay left of the five seconds. Running out of time
        // here gives up the whole picture, so no window named as put back shows a run that was
        // not.
        if (choice.putBack && !putBackAndWait(*parts.model, *id, deadline)) {
            problem = QStringLiteral("The recorded run could not be put back.");
            return nullptr;
        }
        // For `recents` the run has been played into the model all the same, but the panel is to
        // show its list and not the run itself.
        if (choice.state != u"recents")
            panel.showRun(*id);
    }
    // The states of a played run, such as `working` or `answer`, have no branch here, since
    // `showRun` has already done what they need. The prefix test covers `unavailable-search` too,
    // which goes on to the search below.
    agentui::SummonState &state = panel.state();
    if (choice.state == u"suggested")
        state.setAttachment(AttachedText { QStringLiteral("The lease runs for twelve months…"),
                                           QStringLiteral("Text Editor") });
    else if (choice.state == u"recents")
        state.setList(agentui::SummonState::ListMode::recents);
    else if (choice.state.startsWith(u"unavailable"))
        parts.model->setAgentUnavailable(AgentAvailability::appleIntelligenceOff);
    else if (choice.state == u"mentions")
        state.setText(QStringLiteral("Summarize the PDF in @D"));
    // The body runs at least once, so the typed text is handled before the search is asked about.
    // An empty list also keeps the loop going, because a search that has not begun yet is not
    // finding either. After three seconds the picture is made with whatever is there.
    if (searching) {
        // The words as typed, then the search's pause and its answer.
        panel.typed(QStringLiteral("lease"));
        const QDeadlineTimer deadline(3000);
        do
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        while (!deadline.hasExpired() && (parts.search->isFinding() || parts.search->found().isEmpty()));
    }

    agentui::installAgentUI(parts.qml);

    installBackdrop(parts.qml);
    // The bar leaves before the window is set up, as it needs another size, name and scene.
    // Ownership moves along, so `shot` is empty from here on and must not be used again on this
    // path.
    if (choice.quickBar)
        return showBar(std::move(shot), choice, problem);
    // The backdrop scene is wider by the margin of 18 on both sides: 460 + 36 = 496. The height of
    // 480 is only a start and is replaced once the content has been measured.
    const QSize size = choice.ownWindow ? QSize(460, 480) : QSize(496, 480);
    design::OrvaneWindow::make(parts.window,
                               choice.ownWindow ? design::OrvaneWindow::Kind::menuPanel
                                                : design::OrvaneWindow::Kind::window,
                               size, std::nullopt);
    // The panel's files lie in this process's home folder.
    design::handHomeFolder(parts.qml, parts.window, QDir::homePath());
    // The state `answer` with the recording `lease.json` and a put-back gives
    // `summon-panel-answer-lease-put-back`. Without a recording and a put-back only the state
    // follows the prefix.
    parts.window.setObjectName(
        QStringLiteral("summon-panel-%1%2%3")
            .arg(choice.state,
                 choice.recording ? u'-' + QFileInfo(*choice.recording).completeBaseName() : QString(),
                 choice.putBack ? QStringLiteral("-put-back") : QString()));
    parts.window.resize(size);
    QQmlComponent component(&parts.qml);
    // In its own window the view fills the root with no backdrop and no margin, so the root's
    // implicit height is the view's own. On the backdrop the view keeps its implicit size at 18
    // from the corner, and the root adds 36 for the margins above and below.
    if (choice.ownWindow)
        component.setData("import QtQuick\nimport OrvaneAgentUI\nimport OrvaneMachineUI\n"
                          "Item { id: root; required property SummonPanel panel; anchors.fill: parent\n"
                          "  implicitHeight: content.implicitHeight\n"
                          "  SummonPanelView { id: content; anchors.fill: parent; panel: root.panel } }",
                          QUrl(QStringLiteral("qrc:/summon-panel-shot.qml")));
    else
        component.setData(
            "import QtQuick\nimport OrvaneDesign\nimport OrvaneAgentUI\nimport OrvaneMachineUI\n"
            "import OrvaneQuon\n"
            "Item { id: root; required property SummonPanel panel; anchors.fill: parent\n"
            "  implicitHeight: content.implicitHeight + 36\n"
            "  OrvaneBackdrop { anchors.fill: parent }\n"
            "  SummonPanelView { id: content; x: 18; y: 18; width: implicitWidth; height: implicitHeight;"
            " panel: root.panel } }",
            QUrl(QStringLiteral("qrc:/summon-panel-shot.qml")));
    if (!component.isReady()) {
        problem = component.errorString();
        return nullptr;
    }
    if (!showInWindow(component, { { QStringLiteral("panel"), QVariant::fromValue(parts.panel.get()) } },
                      parts.window, problem))
        return nullptr;
    const QQuickItem *root = parts.window.contentItem()->childItems().value(0);
    // Measured only after the window is shown, and before the resize, so that the resize uses the
    // settled height. A missing root passes through the wait and leaves the window at its first
    // size.
    waitForSteadyHeight(root);
    if (root)
        parts.window.resize(size.width(), std::max(160, int(root->implicitHeight())));
    return shot;
}

// Expects a `shot` whose model, context and QML engine are ready and whose window has not been set
// up yet. It owns the object while it works: returning null on a failure destroys it, and success
// hands it back to the caller. The panel made by `show` stays alive in the same parts but is not
// shown.
std::unique_ptr<SummonPanelShot> SummonPanelShot::showBar(std::unique_ptr<SummonPanelShot> shot,
                                                          const Choice &choice, QString &problem)
{
    Parts &parts = *shot->m_parts;
    parts.bar = std::make_unique<agentui::QuickBar>(*parts.model, *parts.context);
    agentui::QuickBar &bar = *parts.bar;
    // A fixed locale keeps what the bar formats with it independent of this machine's settings.
    bar.locale = QLocale(QLocale::English, QLocale::UnitedStates);
    // Every state of a played run shows it under the bar, in the panels' own run area.
    static const QStringList followed { QStringLiteral("question"), QStringLiteral("files"),
                                        QStringLiteral("receipt"), QStringLiteral("working"),
                                        QStringLiteral("answer") };
    // `m_run` is empty when no recording was given, so it is tested before it is used. The bar's
    // field gets the first line of the run's request, as if it had just been typed. A state
    // outside the list does not show the run, even if one was played.
    if (shot->m_run && followed.contains(choice.state)) {
        bar.state().setShownRun(shot->m_run);
        bar.state().setText(agentui::firstLine(parts.model->run(*shot->m_run)->request));
    } else if (choice.state == u"recents") {
        bar.recents();
    } else if (choice.state == u"unavailable") {
        parts.model->setAgentUnavailable(AgentAvailability::appleIntelligenceOff);
    }
    // Set after the run, the text or the list, so the bar is already filled when it becomes
    // presented.
    bar.state().setPresented(true);
    // The width is the bar's 816 plus 18 on either side.
    const QSize size(852, 600);
    design::OrvaneWindow::make(parts.window, design::OrvaneWindow::Kind::window, size, std::nullopt);
    // The panel's files lie in this process's home folder.
    design::handHomeFolder(parts.qml, parts.window, QDir::homePath());
    parts.window.setObjectName(
        QStringLiteral("quick-bar-%1%2%3")
            .arg(choice.state,
                 choice.recording ? u'-' + QFileInfo(*choice.recording).completeBaseName() : QString(),
                 choice.putBack ? QStringLiteral("-put-back") : QString()));
    QQmlComponent component(&parts.qml);
    component.setData("import QtQuick\nimport OrvaneDesign\nimport OrvaneAgentUI\nimport OrvaneMachineUI\n"
                      "import OrvaneQuon\n"
                      "Item { id: root; required property QuickBar bar; anchors.fill: parent\n"
                      "  OrvaneBackdrop { anchors.fill: parent }\n"
                      "  QuickBarView { id: content; x: 18; y: 18; width: 816; bar: root.bar } }",
                      QUrl(QStringLiteral("qrc:/quick-bar-shot.qml")));
    if (!component.isReady()) {
        problem = component.errorString();
        return nullptr;
    }
    if (!showInWindow(component, { { QStringLiteral("bar"), QVariant::fromValue(parts.bar.get()) } },
                      parts.window, problem))
        return nullptr;
    const QQuickItem *root = parts.window.contentItem()->childItems().value(0);
    // The children keep the order of the QML above: the backdrop is 0 and the bar view is 1, so
    // another item placed before the view would shift this index. The view is measured directly
    // because this root declares no implicit height. `value` gives null when there is no such
    // child.
    const QQuickItem *content = root ? root->childItems().value(1) : nullptr;
    waitForSteadyHeight(content);
    // The 36 is the margin above and below: a view 300 high gives a window of 336. A very low view
    // still gets 120.
    if (content)
        parts.window.resize(size.width(), std::max(120, int(content->implicitHeight()) + 36));
    return shot;
}

} // namespace orvane::shot
