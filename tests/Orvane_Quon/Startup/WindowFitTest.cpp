// Every page of the main window, at the window's smallest size and at a wide one,
// over a sandbox whose files and folders have long names: each text fits its place or is cut short on
// purpose, no two texts are drawn over each other, every popup a page opens lies inside its window, and
// each control that takes the focus from the Tab key shows it where it can be seen.
#include "OrvaneHomeUI/HomeModel/HomeModel.h"
#include "OrvaneHomeUI/HomePage/HomePageState.h"
#include "OrvaneHomeUI/Navigation/HomeDestination.h"
#include "OrvaneHomeUI/Navigation/HomeNavigation.h"
#include "OrvaneHomeUI/Pages/DuplicatesModel.h"
#include "OrvaneHomeUI/Search/FileSearchModel.h"
#include "OrvaneHomeUI/Shell/HomeShell.h"
#include "OrvaneMachineUI/Checkup/CheckupModel.h"
#include "OrvaneMachineUI/Checkup/CheckupPageState.h"
#include "OrvaneMachineUI/PrivacyPage/PrivacyPageState.h"
#include "OrvaneMachineUI/StoragePage/StoragePageState.h"
#include "OrvaneSpec/Concurrency/Offload.h"
#include "Orvane_Quon/Root/QuonProduct.h"
#include "Orvane_Quon/Root/QuonWindowState.h"
#include "Orvane_Quon/Startup/QuonDelegate.h"
#include "tests/Orvane_Quon/OffscreenScreens.h"
#include "tests/Orvane_Quon/WindowTestHome.h"
#include "tests/Support/LayoutFaults.h"
#include "tests/Support/QtPrinting.h"
#include "tests/Support/SceneGraphRelease.h"
#include "tests/Support/ScopedLocale.h"
#include "tests/Support/VisibleItems.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QtQuickTest/quicktest.h>

#include <functional>
#include <gtest/gtest.h>

namespace orvane::quon {
namespace {

// Names as long as people give them, with and without separators to break at.
const QString longWords
    = QStringLiteral("Quarterly household budget and insurance paperwork for the whole family");
const QString longRun = QStringLiteral("ScreenRecordingOfTheConferenceKeynoteWithoutAnySpacesAtAll");

void writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(content);
}

// A stand-in home folder whose every listed place holds long names: downloads, documents, copied files
// (one pair large enough for the duplicates), an app's cache and the Trash.
void fillSandbox(const QDir &home)
{
    const QByteArray picture(40'000, 'p');
    const QByteArray keynote(60'000, 'k');
    writeFile(home.filePath(QStringLiteral("Documents/") + longRun + QStringLiteral(".key")), keynote);
    writeFile(home.filePath(QStringLiteral("Desktop/") + longRun + QStringLiteral(" copy.key")), keynote);
    writeFile(home.filePath(QStringLiteral("Downloads/") + longWords + QStringLiteral(".pdf")), picture);
    writeFile(home.filePath(QStringLiteral("Downloads/512x512-input-mouse-pointer-symbolic-icon.png")),
              "png");
    writeFile(home.filePath(QStringLiteral("Downloads/") + longRun + QStringLiteral(".mov")), "movie");
    writeFile(home.filePath(QStringLiteral("Documents/") + longWords + QStringLiteral(" (copy).pdf")),
              picture);
    writeFile(home.filePath(QStringLiteral("Documents/") + longRun + QStringLiteral(".pdf")), "%PDF-1.4");
    writeFile(home.filePath(QStringLiteral("Desktop/") + longWords + QStringLiteral(".txt")), "notes");
    writeFile(
        home.filePath(QStringLiteral("Library/Caches/com.example.") + longRun + QStringLiteral("/cache.db")),
        QByteArray(300'000, 'c'));
    writeFile(home.filePath(QStringLiteral(".Trash/") + longWords + QStringLiteral(".zip")),
              QByteArray(90'000, 'z'));
}

struct WindowSize {
    int width;
    int height;
};

// The smallest window and a wide one.
constexpr WindowSize sizes[] = { { 720, 600 }, { 1920, 1080 } };

// How many controls Tab reaches at least on each page over the sandbox: Home's toolbar and cards, the
// checkup's score and cards, the Storage page's buttons and explanations, the shortcut picker; the
// Privacy page of a sandbox that sent nothing has no control.
int leastReached(QuonPage page)
{
    switch (page) {
    case QuonPage::home:
    case QuonPage::health:
    case QuonPage::storage:
        return 3;
    case QuonPage::settings: // without an update feed or a tray (as here) it offers nothing to press
    case QuonPage::privacy:
        break;
    }
    return 0;
}

class WindowFitTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { QQuickWindow::setGraphicsApi(QSGRendererInterface::Software); }

    void SetUp() override
    {
        ASSERT_TRUE(home.isValid() && sandbox.isValid());
        testing::useTestHome(home);
        fillSandbox(QDir(sandbox.path()));
        QGuiApplication::setQuitOnLastWindowClosed(false);
    }

    void TearDown() override { poolFor(Quality::userInitiated).waitForDone(); }

    // What the page in front reads before it shows it all.
    static std::function<bool()> pageRead(QuonProduct &product)
    {
        switch (product.window().page()) {
        case QuonPage::home:
            return [&product] {
                return !product.home().isReading() && !product.homePage()->waitingForSummary();
            };
        case QuonPage::health:
            return [&product] { return product.checkupPage()->hasCheckup(); };
        case QuonPage::storage:
            return [&product] {
                const machineui::StoragePageState &page = *product.storagePage();
                return !page.measuring() && !page.isScanning() && !page.sections().isEmpty();
            };
        case QuonPage::privacy:
            return [&product] { return product.privacyPage()->isLoaded(); };
        case QuonPage::settings:
            break;
        }
        return [] { return true; };
    }

    static QStringList faultsOf(QQuickWindow &window, const QString &place)
    {
        QStringList faults = test::textFaults(window) + test::popupFaults(window);
        for (QString &fault : faults)
            fault.prepend(place + QStringLiteral(": "));
        return faults;
    }

    // One run of the application, its window brought to each size in turn and each page shown at each
    // size once it has read what it shows: `check` looks at that page, given how many controls Tab
    // reaches there at least. With `homePlaces`, Home's own pages (a folder, the Duplicates page, the
    // download sources, a search) are looked at too.
    // The application started over the sandbox at the smallest size, welcomed, its window shown.
    void launched(QuonDelegate &delegate)
    {
        delegate.applicationWillFinishLaunching();
        QuonLaunch launch;
        launch.sandbox = sandbox.path();
        launch.size = QSizeF(sizes[0].width, sizes[0].height);
        launch.sizeAsked = true;
        ASSERT_TRUE(delegate.applicationDidFinishLaunching(launch));
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return delegate.state().phase() == QuonState::Phase::ready; }, 30'000));
        delegate.product()->window().setWelcomed(true);
        QQuickWindow &window = *delegate.window();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        // The welcome fades out over the pages, and is gone: its button takes the focus while it fades.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return test::visibleItemsOfType(window.contentItem(), "QuonWelcome").isEmpty(); }, 10'000));
    }

    void everyPageAtEachSize(const std::function<void(QQuickWindow &, int, const QString &)> &check,
                             bool homePlaces = false)
    {
        QuonDelegate delegate;
        launched(delegate);
        if (::testing::Test::HasFatalFailure())
            return;
        QuonProduct &product = *delegate.product();
        QQuickWindow &window = *delegate.window();
        for (const WindowSize size : sizes) {
            const QString at = QStringLiteral("%1 × %2").arg(size.width).arg(size.height);
            window.resize(size.width, size.height);
            ASSERT_TRUE(
                QTest::qWaitFor([&] { return window.size() == QSize(size.width, size.height); }, 10'000))
                << at.toStdString();
            // The sidebar gives way at the smallest size and comes back at the wide one by growing: the
            // pages are looked at once it has its width, not while everything beside it still slides.
            const bool sidebarRoom = size.width >= QuonWindowState::sidebarReturnWidth;
            ASSERT_TRUE(QTest::qWaitFor(
                [&] {
                    const QList<QQuickItem *> shown
                        = test::visibleItemsOfType(window.contentItem(), "QuonSidebar");
                    if (product.window().sidebarShown() != sidebarRoom)
                        return false;
                    if (!sidebarRoom)
                        return shown.isEmpty();
                    return shown.size() == 1 && shown[0]->parentItem()->width() == shown[0]->width();
                },
                10'000))
                << at.toStdString();
            for (const QuonPage page : allQuonPages) {
                product.window().setPage(page);
                const QString place = quonPageName(page) + QStringLiteral(" at ") + at;
                ASSERT_TRUE(QTest::qWaitFor(pageRead(product), 30'000)) << place.toStdString();
                ASSERT_TRUE(QQuickTest::qWaitForPolish(&window, 10'000)) << place.toStdString();
                check(window, leastReached(page), place);
            }
            if (!homePlaces)
                continue;
            product.window().setPage(QuonPage::home);
            homeui::HomeShell &shell = *product.homeShell();
            const QString downloads = QDir(sandbox.path()).filePath(QStringLiteral("Downloads"));
            const QString searched = QStringLiteral("budget");
            const struct {
                homeui::HomeDestination destination;
                const char *name;
                int least; // the search field has the focus already, and Tab counts it only once left
                std::function<bool()> read;
            } places[] = {
                { homeui::HomeDestination::folder(downloads), "Downloads", 2,
                  [&] {
                      const QQuickItem *files
                          = test::visibleItemNamed(window.contentItem(), QStringLiteral("fileView"));
                      return files && files->property("count").toInt() > 0;
                  } },
                { homeui::HomeDestination::list(SmartList::duplicates), "Duplicates", 3,
                  [&] {
                      // The pair of copies makes a set, with its tick box and the delete button.
                      const homeui::DuplicatesModel *model = shell.duplicatesPageModel();
                      return model->hasGroups() && !model->isLoading() && !model->groupsForViews().isEmpty();
                  } },
                { homeui::HomeDestination::sources(), "Downloaded from", 0,
                  [&] { return shell.sourcesPageModel()->hasGroups(); } },
                { homeui::HomeDestination::search(searched), "a search", 3,
                  [&] {
                      const homeui::FileSearchModel *model = shell.searchPageModel(searched);
                      return model->hasResult() && !model->isSearching();
                  } },
            };
            for (const auto &shown : places) {
                product.navigation().go(shown.destination);
                const QString place = QString::fromLatin1(shown.name) + QStringLiteral(" at ") + at;
                ASSERT_TRUE(QTest::qWaitFor(shown.read, 30'000)) << place.toStdString();
                ASSERT_TRUE(QQuickTest::qWaitForPolish(&window, 10'000)) << place.toStdString();
                check(window, shown.least, place);
            }
            product.navigation().go(homeui::HomeDestination::home());
        }
    }

    QTemporaryDir home;
    QTemporaryDir sandbox;
};

TEST_F(WindowFitTest, EveryPageFitsAtTheSmallestAndAWideSize)
{
    QStringList faults;
    everyPageAtEachSize(
        [&faults](QQuickWindow &window, int, const QString &place) { faults << faultsOf(window, place); });
    EXPECT_TRUE(faults.isEmpty()) << faults.size() << " faults:\n" << faults.join(u'\n').toStdString();
}

// Tab walks every page with its sidebar and toolbar, and Home's own pages, at the smallest window and a
// wide one: it reaches every control a mouse can press there, and the sidebar's and the files' places
// (whose arrows move between their rows); each control it stops at shows a ring (or its caret, or for
// the files the ring on a file) and lies in sight.
TEST_F(WindowFitTest, EveryControlTheTabKeyReachesShowsTheFocus)
{
    QStringList faults;
    everyPageAtEachSize(
        [&faults](QQuickWindow &window, int least, const QString &place) {
            // The menu bar's titles are for the pointer and the menus' own keys, not for Tab.
            QQuickItem *content = test::visibleItemNamed(window.contentItem(), QStringLiteral("rootContent"));
            ASSERT_TRUE(content);
            QStringList reached;
            for (const QString &fault : test::focusFaults(window, content, &reached, true))
                faults << place + QStringLiteral(": ") + fault;
            for (const char *rows : { "sidebarKeys", "fileArea", "fileSetKeys" }) {
                const QString name = QString::fromLatin1(rows);
                const QQuickItem *shown = test::visibleItemNamed(window.contentItem(), name);
                const bool stops = shown && shown->activeFocusOnTab();
                if (stops && reached.filter(u'#' + name).isEmpty())
                    faults << place + QStringLiteral(": Tab never reaches ") + name;
            }
            EXPECT_GE(reached.size(), least) << place.toStdString() << ":\n"
                                             << reached.join(u'\n').toStdString();
        },
        true);
    EXPECT_TRUE(faults.isEmpty()) << faults.size() << " faults:\n" << faults.join(u'\n').toStdString();
}

// The byte figures among the texts in a German form: a decimal comma, a no-break space before the unit,
// "Byte" for bytes. Each figure in another form ("80.28 GB", "0 bytes", "52 GB") is named.
QStringList englishByteFigures(const QStringList &texts)
{
    static const QRegularExpression figure(
        QStringLiteral("(\\d[\\d.,]*)([ \\x{00A0}]?)(bytes|byte|Byte|KB|kB|MB|GB|TB|PB|EB)\\b"));
    static const QRegularExpression point(QStringLiteral("\\.\\d{1,2}$|,\\d{3}"));
    // The smart list's rule is the system's own sentence, and its figure a fixed part of it.
    static const QString fixedRule = QStringLiteral("compared byte for byte, 50 KB or larger.");
    QStringList found;
    for (const QString &shown : texts) {
        const QString text = QString(shown).remove(fixedRule);
        for (const QRegularExpressionMatch &m : figure.globalMatch(text)) {
            const bool german = m.captured(2) == QStringLiteral("\u00A0") && !m.captured(3).startsWith(u'b')
                && !point.match(m.captured(1)).hasMatch();
            if (!german)
                found << QStringLiteral("\u201C") + m.captured(0) + QStringLiteral("\u201D in \u201C") + shown
                        + QStringLiteral("\u201D");
        }
    }
    return found;
}

TEST(EnglishByteFiguresTest, FindsEveryFigureNotInTheGermanForm)
{
    const QStringList faults = englishByteFigures({
        QStringLiteral("80,28\u00A0GB von 270,55\u00A0GB"),
        QStringLiteral("1.023\u00A0Byte · 41\u00A0KB · 12\u00A0kB"),
        QStringLiteral("80.28 GB of 270.55 GB"),
        QStringLiteral("0 bytes"),
        QStringLiteral("52,31 GB is free"),
        QStringLiteral("1,023\u00A0MB"),
        QStringLiteral("3.5\u00A0GB"),
        QStringLiteral("Files with exactly the same contents, compared byte for byte, 50 KB or larger."),
    });
    EXPECT_EQ(faults.size(), 6) << faults.join(u'\n').toStdString();
}

// Every page under a German locale writes each byte figure it shows in the German form, Home's own
// pages and every area sheet of the checkup included.
TEST_F(WindowFitTest, EveryByteFigureIsInTheLocalesForm)
{
    const test::ScopedLocale german(QLocale(QLocale::German, QLocale::Germany));
    QuonDelegate delegate;
    launched(delegate);
    if (HasFatalFailure())
        return;
    QuonProduct &product = *delegate.product();
    QQuickWindow &window = *delegate.window();
    window.resize(sizes[1].width, sizes[1].height);
    QStringList faults;
    const auto look = [&](const QString &place) {
        ASSERT_TRUE(QQuickTest::qWaitForPolish(&window, 10'000)) << place.toStdString();
        static_cast<void>(window.grabWindow());
        for (const QString &fault : englishByteFigures(test::visibleTexts(window.contentItem())))
            faults << place + QStringLiteral(": ") + fault;
    };
    for (const QuonPage page : { QuonPage::home, QuonPage::health, QuonPage::storage }) {
        product.window().setPage(page);
        ASSERT_TRUE(QTest::qWaitFor(pageRead(product), 30'000)) << quonPageName(page).toStdString();
        look(quonPageName(page));
    }
    product.window().setPage(QuonPage::health);
    machineui::CheckupPageState &checkup = *product.checkupPage();
    ASSERT_TRUE(QTest::qWaitFor([&] { return checkup.hasCheckup(); }, 30'000));
    for (const QVariant &section : checkup.sections()) {
        const QString area = section.toMap().value(QStringLiteral("area")).toString();
        checkup.openArea(area);
        ASSERT_TRUE(QTest::qWaitFor([&] { return checkup.hasSheet(); }, 10'000)) << area.toStdString();
        look(QStringLiteral("the checkup's ") + area);
        checkup.closeArea();
    }
    product.window().setPage(QuonPage::home);
    homeui::HomeShell &shell = *product.homeShell();
    const QString searched = QStringLiteral("big files");
    product.navigation().go(homeui::HomeDestination::search(searched));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const homeui::FileSearchModel *model = shell.searchPageModel(searched);
            return model->hasResult() && !model->isSearching();
        },
        30'000));
    look(QStringLiteral("a search"));
    product.navigation().go(homeui::HomeDestination::list(SmartList::duplicates));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return shell.duplicatesPageModel()->hasGroups() && !shell.duplicatesPageModel()->isLoading(); },
        30'000));
    look(QStringLiteral("Duplicates"));
    EXPECT_TRUE(faults.isEmpty()) << faults.size() << " figures:\n" << faults.join(u'\n').toStdString();
    // The copies' pictures' textures go before the window does.
    product.navigation().go(homeui::HomeDestination::home());
    ASSERT_TRUE(QQuickTest::qWaitForPolish(&window, 10'000));
    test::releaseSceneGraphTextures(window);
}

} // namespace
} // namespace orvane::quon
