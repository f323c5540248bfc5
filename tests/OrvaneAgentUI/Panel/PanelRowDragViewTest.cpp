// The summon panel's and the quick bar's file rows under the pointer: a recent row that opens a file on
// disk drags out as that file's address, a row whose file is gone offers no drag; the panel's file rows
// have the file menu, whose three entries each reach the controller; the quick bar's rows drag but have
// no menu. The rows of a run's files answer drag and have the same menu.
#include "OrvaneAgentUI/AgentUIModule.h"
#include "OrvaneAgentUI/Panel/QuickBar.h"
#include "OrvaneAgentUI/Panel/SummonPanel.h"
#include "OrvaneDesign/Files/FileViewReaders.h"
#include "OrvaneMachineUI/RecentDownloads/RecentDownloads.h"
#include "OrvaneMachineUI/Runs/RunModel.h"
#include "OrvaneQuonLive/Replay/ReplayEngine.h"
#include "OrvaneSpec/Concurrency/ManualClock.h"
#include "OrvaneTools/Files/FileViewReader.h"
#include "tests/OrvaneAgentUI/FakeKeepingAwake.h"
#include "tests/OrvaneMachineUI/ViewTestSupport.h"
#include "tests/Orvane_Quon/QuonPanel/PanelLibrary.h"
#include "tests/Support/EventSettle.h"
#include "tests/Support/QtPrinting.h"

#include <QDir>
#include <QFile>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>
#include <memory>

namespace orvane::agentui {
namespace {

// The panel (or the quick bar) over a home whose Downloads hold one file on disk and name one that is
// gone; the file commands and the main window's hand-over note what they are asked.
struct RowDragShown {
    // The file menu offers what it does for a file on disk as the application reads it.
    const design::fileViewReaders::Using reader { std::make_shared<tools::FileViewReader>() };
    test::SettleAtEnd settle;
    QTemporaryDir home;
    ManualClock clock;
    live::ReplayEngine engine;
    std::optional<machineui::RunModel> runs { std::in_place, engine, clock };
    machineui::RunModel &model = *runs;
    quon::PanelLibrary library;
    machineui::RecentDownloads downloads { library, home.path() + QStringLiteral("/Downloads") };
    PanelContext context { PanelAccount { QStringLiteral("Ada"), std::nullopt },
                           QStringLiteral("Home"),
                           {},
                           {},
                           &downloads,
                           true,
                           nullptr,
                           home.path() };
    std::optional<SummonPanel> panel { std::in_place, model, context, nullptr };
    std::optional<QuickBar> bar;
    QQmlEngine qml;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> view;
    std::optional<testing::ShownView> shown;

    QString present; // a download on disk; its name needs escaping in an address
    QString gone; // a download listed, not on disk
    QString onDisk; // the file on disk this host lists: the download, or a found invoice
    QString missing; // the file this host lists that is not on disk
    QList<QUrl> opened;
    QList<QList<QUrl>> revealed;
    QList<SummonPanel::Place> places;

    // The panel's recent list, the same with the agent unavailable, the quick bar's recent list, or the
    // panel showing the files a run found (two on disk, one gone).
    enum class Host { panel, unavailablePanel, quickBar, filesAnswer };

    explicit RowDragShown(Host host)
        : engine(host == Host::filesAnswer ? foundFiles(home.path()) : QList<live::RecordedRun> {},
                 live::ReplayEngine::Options {}, clock)
    {
        EXPECT_TRUE(QDir(home.path()).mkpath(QStringLiteral("Downloads")));
        EXPECT_TRUE(QDir(home.path()).mkpath(QStringLiteral("Documents/Invoices")));
        for (const char *name :
             { "Documents/Invoices/Invoice March.pdf", "Documents/Invoices/Invoice April.pdf" }) {
            QFile found(home.path() + u'/' + QString::fromUtf8(name));
            EXPECT_TRUE(found.open(QIODevice::WriteOnly));
        }
        present = home.path() + QStringLiteral("/Downloads/Report #1 (final).pdf");
        gone = home.path() + QStringLiteral("/Downloads/gone.txt");
        QFile file(present);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("%PDF-1.4\n");
        file.close();
        library.folderFiles = { fileItem(present), fileItem(gone) };
        const bool found = host == Host::filesAnswer;
        onDisk = found ? home.path() + QStringLiteral("/Documents/Invoices/Invoice April.pdf") : present;
        missing = found ? home.path() + QStringLiteral("/Downloads/Invoice March (1).pdf") : gone;
        downloads.start();
        EXPECT_TRUE(test::settleUntil([&] { return downloads.readings() > 0; }));
        downloads.stop();

        panel->fileCommands.open = [this](const QUrl &url) { opened.append(url); };
        panel->fileCommands.reveal = [this](const QList<QUrl> &urls) { revealed.append(urls); };
        panel->onOpen = [this](const SummonPanel::Place &place) { places.append(place); };
        panel->state().setContentShown(true);
        panel->state().setList(SummonState::ListMode::recents);
        if (host == Host::unavailablePanel)
            model.setAgentUnavailable(AgentAvailability::appleIntelligenceOff);
        if (host == Host::filesAnswer) {
            const std::optional<QUuid> run = model.ask(QStringLiteral("find my invoices from March"));
            EXPECT_TRUE(run && test::settleUntil([&] {
                            testing::settleModel(model);
                            return model.run(*run) && model.run(*run)->hasEnded();
                        }));
            if (run)
                panel->showRun(*run);
        }

        installAgentUI(qml);
        if (host == Host::quickBar) {
            bar.emplace(model, context);
            bar->recents();
            bar->state().setPresented(true);
            view = testing::madeView(qml, "QuickBarView",
                                     { { QStringLiteral("bar"), QVariant::fromValue(&*bar) } },
                                     "OrvaneAgentUI");
        } else {
            view = testing::madeView(qml, "SummonPanelView",
                                     { { QStringLiteral("panel"), QVariant::fromValue(&*panel) } },
                                     "OrvaneAgentUI");
        }
        if (!view)
            return;
        shown.emplace(window, view, host == Host::quickBar ? QSize(820, 520) : QSize(460, 520));
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        testing::settleModel(model);
    }
    ~RowDragShown()
    {
        shown.reset();
        view.reset();
        bar.reset();
        panel.reset();
        model.flush();
        runs.reset();
        for (int i = 0; i < 10; ++i)
            QCoreApplication::processEvents();
    }

    // The recorded run that found three invoices, moved into this home.
    static QList<live::RecordedRun> foundFiles(const QString &home)
    {
        QFile file(QStringLiteral(ORVANE_RUN_FIXTURES "/files-found.jsonl"));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        const auto runs = live::readRecordedRuns(file.readAll().replace("/home/ada", home.toUtf8()));
        EXPECT_TRUE(runs);
        return runs.valueOr(QList<live::RecordedRun>());
    }

    static FileItem fileItem(const QString &path)
    {
        FileItem item;
        item.path = path;
        item.name = path.section(u'/', -1);
        return item;
    }

    // The file drag of the list row (or the files answer's row) showing the file at `path`.
    QQuickItem *dragOf(const QString &path) const
    {
        QList<QQuickItem *> drags;
        collect(view.get(), drags);
        for (QQuickItem *drag : drags) {
            const QQuickItem *row = drag->parentItem();
            const QString file = drag->objectName() == u"entryDrag" ? drag->property("path").toString()
                                                                    : row->property("file").toString();
            if (file == path)
                return drag;
        }
        return nullptr;
    }
    static void collect(QQuickItem *item, QList<QQuickItem *> &found)
    {
        if (item->objectName() == u"rowDrag" || item->objectName() == u"entryDrag")
            found.append(item);
        for (QQuickItem *child : item->childItems())
            collect(child, found);
    }

    // Presses on the row and moves well past the drag threshold, then lets go.
    void dragAcross(QQuickItem *row)
    {
        const QPoint start = row->mapToScene(QPointF(60, row->height() / 2)).toPoint();
        QTest::mousePress(&window, Qt::LeftButton, {}, start);
        for (int step = 1; step <= 8; ++step)
            QTest::mouseMove(&window, start + QPoint(step * 6, step * 4));
        QTest::mouseRelease(&window, Qt::LeftButton, {}, start + QPoint(48, 32));
        for (int i = 0; i < 10; ++i)
            QCoreApplication::processEvents();
    }
    void rightClick(QQuickItem *row)
    {
        QTest::mouseClick(&window, Qt::RightButton, {},
                          row->mapToScene(QPointF(60, row->height() / 2)).toPoint());
    }
    // The file menu of a row.
    static QObject *menuOf(QQuickItem *row)
    {
        for (QObject *child : row->children())
            if (child->property("entries").isValid())
                return child;
        return nullptr;
    }
    static QStringList titlesOf(QObject *menu)
    {
        QStringList titles;
        const int count = menu->property("count").toInt();
        for (int i = 0; i < count; ++i) {
            QQuickItem *entry = nullptr;
            QMetaObject::invokeMethod(menu, "itemAt", Q_RETURN_ARG(QQuickItem *, entry), Q_ARG(int, i));
            titles.append(entry ? entry->property("text").toString() : QString());
        }
        return titles;
    }
};

QString rowDragAddress(const QString &path)
{
    return QString::fromLatin1(QUrl::fromLocalFile(path).toEncoded()) + QStringLiteral("\r\n");
}

TEST(PanelRowDrag, AFileOnDiskDragsOutAndAGoneOneDoesNot)
{
    for (const auto host : { RowDragShown::Host::panel, RowDragShown::Host::unavailablePanel,
                             RowDragShown::Host::quickBar, RowDragShown::Host::filesAnswer }) {
        SCOPED_TRACE(int(host));
        RowDragShown shown(host);
        QQuickItem *present = shown.dragOf(shown.onDisk);
        QQuickItem *gone = shown.dragOf(shown.missing);
        ASSERT_TRUE(present && gone) << "both files are listed";
        // Whether a file is there is looked at off the main thread.
        ASSERT_TRUE(test::settleUntil([&] { return present->property("offered").toBool(); }));
        EXPECT_EQ(present->property("uriList").toString(), rowDragAddress(shown.onDisk));
        EXPECT_FALSE(gone->property("offered").toBool());
        EXPECT_EQ(gone->property("uriList").toString(), QString());

        QSignalSpy presentStarted(present, SIGNAL(started()));
        QSignalSpy goneStarted(gone, SIGNAL(started()));
        shown.dragAcross(present->parentItem());
        EXPECT_TRUE(test::settleUntil([&] { return presentStarted.size() == 1; })) << "the file was dragged";
        shown.dragAcross(gone->parentItem());
        EXPECT_EQ(goneStarted.size(), 0) << "a gone file gives no drag";
        EXPECT_TRUE(shown.opened.isEmpty()) << "dragging chooses nothing";
    }
}

TEST(PanelRowDrag, AnAddressIsEscaped)
{
    RowDragShown shown(RowDragShown::Host::panel);
    QQuickItem *present = shown.dragOf(shown.onDisk);
    ASSERT_TRUE(present);
    ASSERT_TRUE(test::settleUntil([&] { return present->property("offered").toBool(); }));
    EXPECT_EQ(present->property("uriList").toString(),
              QStringLiteral("file://") + shown.home.path()
                  + QStringLiteral("/Downloads/Report%20%231%20(final).pdf\r\n"));
}

TEST(PanelRowDrag, TheFileMenuOfAPanelRowReachesTheController)
{
    const QStringList titles { QStringLiteral("Open"), QStringLiteral("Show in Orvane"),
                               QStringLiteral("Show in File Manager") };
    for (const auto host : { RowDragShown::Host::panel, RowDragShown::Host::filesAnswer }) {
        for (int entry = 0; entry < 3; ++entry) {
            SCOPED_TRACE(QStringLiteral("%1, entry %2").arg(int(host)).arg(entry).toStdString());
            RowDragShown shown(host);
            QQuickItem *drag = shown.dragOf(shown.onDisk);
            ASSERT_TRUE(drag);
            QQuickItem *row = drag->parentItem();
            QObject *menu = RowDragShown::menuOf(row);
            ASSERT_TRUE(menu);
            shown.rightClick(row);
            ASSERT_TRUE(test::settleUntil([&] { return menu->property("opened").toBool(); }));
            EXPECT_EQ(RowDragShown::titlesOf(menu), titles);

            QQuickItem *item = nullptr;
            QMetaObject::invokeMethod(menu, "itemAt", Q_RETURN_ARG(QQuickItem *, item), Q_ARG(int, entry));
            ASSERT_TRUE(item);
            QTest::mouseClick(&shown.window, Qt::LeftButton, {},
                              item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
            testing::settleModel(shown.model);

            const QUrl url = QUrl::fromLocalFile(shown.onDisk);
            EXPECT_EQ(shown.opened, entry == 0 ? QList<QUrl> { url } : QList<QUrl> {});
            QList<SummonPanel::Place> wantedPlaces;
            if (entry == 1)
                wantedPlaces.append({ SummonPanel::Place::Kind::file, shown.onDisk, std::nullopt });
            EXPECT_EQ(shown.places, wantedPlaces);
            EXPECT_EQ(shown.revealed, entry == 2 ? QList<QList<QUrl>> { { url } } : QList<QList<QUrl>> {});
        }
    }
}

TEST(PanelRowDrag, TheQuickBarsRowsHaveNoMenu)
{
    RowDragShown shown(RowDragShown::Host::quickBar);
    QQuickItem *drag = shown.dragOf(shown.onDisk);
    ASSERT_TRUE(drag);
    QObject *menu = RowDragShown::menuOf(drag->parentItem());
    ASSERT_TRUE(menu);
    shown.rightClick(drag->parentItem());
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    EXPECT_FALSE(menu->property("visible").toBool());
}

} // namespace
} // namespace orvane::agentui
