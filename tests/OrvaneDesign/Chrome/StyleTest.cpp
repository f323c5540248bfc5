// Shared style values, symbol names by availability, system icons and the window factory.
#include "OrvaneDesign/Chrome/Appearance.h"
#include "OrvaneDesign/Chrome/OrvaneWindow.h"
#include "OrvaneDesign/Chrome/StyleValues.h"
#include "OrvaneDesign/DesignModule.h"
#include "OrvaneDesign/Files/FileBlocks.h"
#include "OrvaneDesign/Icons/SymbolTable.h"
#include "OrvaneDesign/Icons/SystemIcon.h"
#include "OrvaneSpec/Tools/AppLibraries.h"
#include "tests/Support/FifoWatch.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <sys/stat.h>

namespace orvane::design {
namespace {

TEST(StyleValuesTest, TintsAndChangeSymbolsAreInTheTable)
{
    const QString tints[] = { "purple", "blue", "orange", "green", "teal", "pink" };
    for (const LibraryKind kind : allCases<LibraryKind>())
        EXPECT_EQ(QStringView(StyleValues::tint(kind).name), tints[int(kind)])
            << toString(kind).toStdString();
    // The file views draw a kind in that colour as the appearance shown has it.
    for (const bool dark : { false, true }) {
        EXPECT_EQ(FileBlocks::kindLook(QStringLiteral("images"), dark).value("tint").value<QColor>(),
                  Appearance::named(u"purple", dark));
        EXPECT_EQ(FileBlocks::kindLook(QStringLiteral("music"), dark).value("tint").value<QColor>(),
                  Appearance::named(u"orange", dark));
    }

    EXPECT_EQ(StyleValues::symbol(Change::Kind::launched), QStringLiteral("arrow.up.forward.app"));
    EXPECT_EQ(StyleValues::symbol(Change::Kind::deleted), QStringLiteral("trash"));
    EXPECT_EQ(StyleValues::symbol(Change::Kind::acted), QStringLiteral("power"));
    for (const Change::Kind kind : allCases<Change::Kind>())
        EXPECT_TRUE(SymbolTable::iconName(StyleValues::symbol(kind)).has_value())
            << StyleValues::symbol(kind).toStdString();
}

// A view maps words of its own and takes the table's names from `Appearance.colours`, with the colour its
// other names get: each of the table's names is there in the appearance's form and no other name is, and a
// binding written so follows a switch between light and dark.
TEST(AppearanceColoursTest, HoldTheTablesNamesOnlyAndBindingsFollowTheAppearance)
{
    Appearance &appearance = Appearance::shared();
    for (const bool dark : { false, true }) {
        appearance.forceDark(dark);
        const QVariantMap colours = appearance.colours();
        QStringList names;
        for (const NamedColour &colour : namedColours::all) {
            names.append(QString::fromUtf16(colour.name));
            EXPECT_EQ(colours.value(names.last()).value<QColor>(), colour.in(dark))
                << names.last().toStdString();
            EXPECT_EQ(Appearance::named(colour.name, dark), colour.in(dark));
        }
        names.sort();
        EXPECT_EQ(colours.keys(), names) << "a name outside the table is not in it";
        EXPECT_EQ(Appearance::named(u"wired", dark), namedColours::gray.in(dark));
    }

    QQmlEngine engine;
    installDesign(engine);
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nimport OrvaneDesign\nQtObject {\n"
                      "    property string name: \"pink\"\n"
                      "    property color shown: Appearance.colours[name] ?? \"transparent\"\n"
                      "    property color cyan: Appearance.cyan\n"
                      "}\n",
                      QUrl("qrc:/colours.qml"));
    appearance.forceDark(false);
    std::unique_ptr<QObject> view(component.create());
    ASSERT_TRUE(view) << component.errorString().toStdString();
    EXPECT_EQ(view->property("shown").value<QColor>(), namedColours::pink.in(false));
    appearance.forceDark(true);
    EXPECT_EQ(view->property("shown").value<QColor>(), namedColours::pink.in(true));
    EXPECT_EQ(view->property("cyan").value<QColor>(), namedColours::cyan.in(true));
    for (const char *name : { "wired", "Pink", "" }) {
        view->setProperty("name", QString::fromLatin1(name));
        EXPECT_EQ(view->property("shown").value<QColor>(), QColor(Qt::transparent)) << name;
    }
    view->setProperty("name", QStringLiteral("gray"));
    EXPECT_EQ(view->property("shown").value<QColor>(), namedColours::gray.in(true));
    appearance.forceDark(std::nullopt);
}

TEST(FileBlocksTest, AFigureThatIsNoNumberShowsNothingAndAHugeOneItsBound)
{
    const double notANumber = std::numeric_limits<double>::quiet_NaN();
    const double infinite = std::numeric_limits<double>::infinity();
    const QString item = QStringLiteral("item"), items = QStringLiteral("items");
    EXPECT_EQ(FileBlocks::count(notANumber), QString());
    EXPECT_EQ(FileBlocks::count(-infinite), QString());
    EXPECT_EQ(FileBlocks::count(1e30), FileBlocks::count(9.2e18));
    EXPECT_EQ(FileBlocks::count(-1e30), FileBlocks::count(-9.2e18));
    EXPECT_EQ(FileBlocks::count(12.7), FileBlocks::count(12));
    EXPECT_EQ(FileBlocks::countAndBytes(notANumber, 100, item, items), QString());
    EXPECT_EQ(FileBlocks::countAndBytes(2, notANumber, item, items),
              FileBlocks::countAndBytes(2, 0, item, items));
    EXPECT_EQ(FileBlocks::countAndBytes(2, 1e30, item, items),
              FileBlocks::countAndBytes(2, 1.8e19, item, items));
    EXPECT_EQ(FileBlocks::byteParts(infinite), FileBlocks::byteParts(1.8e19));
    EXPECT_EQ(FileBlocks::byteParts(notANumber), FileBlocks::byteParts(0));
}

// Where the desktop's screenshot tool saves is said in the tidy rule's words: a usable place with what the
// rule does there, one the application cannot work in with the folders to choose instead and where.
TEST(FileBlocksTest, TheScreenshotPlaceSentences)
{
    const QString place = QStringLiteral("/home/ann/Bilder");
    const QString usable = FileBlocks::screenshotsSentence(place);
    const QString unusable = FileBlocks::unusablePlaceSentence(place);
    EXPECT_TRUE(usable.contains(place) && unusable.contains(place));
    EXPECT_FALSE(usable.contains(QStringLiteral("doesn't work")));
    EXPECT_EQ(unusable,
              QStringLiteral(
                  "Your computer saves screenshots in /home/ann/Bilder, where Orvane doesn't work. Choose "
                  "Desktop, Documents or Downloads in your screenshot tool's settings."));
}

TEST(SymbolNameTest, NewestFallsBackOnceAndRemembers)
{
    const int before = SymbolName::lookedUp();
    EXPECT_EQ(SymbolName::newest(QStringLiteral("sparkles.no.such"), QStringLiteral("star")),
              QStringLiteral("star"));
    EXPECT_EQ(SymbolName::lookedUp(), before + 1);
    EXPECT_EQ(SymbolName::newest(QStringLiteral("sparkles.no.such"), QStringLiteral("star")),
              QStringLiteral("star"));
    EXPECT_EQ(SymbolName::lookedUp(), before + 1) << "the second call is answered from the table";
    EXPECT_EQ(SymbolName::newest(QString(), QStringLiteral("star")), QStringLiteral("star"));
    EXPECT_EQ(SymbolName::lookedUp(), before + 2) << "an empty name is looked up like any other";
    if (!SymbolTable::iconFile(QStringLiteral("user-home")).isEmpty()) {
        EXPECT_EQ(SymbolName::newest(QStringLiteral("house"), QStringLiteral("star")),
                  QStringLiteral("house"));
    }
}

// Icons treat an app library as one item, by the tool records' library names.
TEST(AppLibraryNamesTest, LibrariesAreOneItem)
{
    EXPECT_TRUE(appLibraries::isInsideLibrary(u"/home/a/Pictures/Photos Library.photoslibrary"));
    EXPECT_TRUE(appLibraries::isInsideLibrary(u"/home/a/Pictures/X.PhotosLibrary/originals/1.jpg"));
    EXPECT_TRUE(appLibraries::isInsideLibrary(u"/home/a/Movies/a.b.fcpbundle"));
    EXPECT_TRUE(appLibraries::isInsideLibrary(u"/home/a/Pictures/Photo Booth Library/Pictures"));
    EXPECT_FALSE(appLibraries::isInsideLibrary(u"/home/a/photoslibrary"));
    EXPECT_FALSE(appLibraries::isInsideLibrary(u"/home/a/.photoslibrary"));
    EXPECT_EQ(appLibraries::bundleID(u"Photo Booth Library"), QStringLiteral("com.apple.PhotoBooth"));
    EXPECT_EQ(appLibraries::bundleID(u"Photos Library"), std::nullopt);
}

TEST(SystemIconTest, FileIconsAreCachedAndLibrariesNeverRead)
{
    QTemporaryDir folder;
    const QString file = folder.filePath("a.txt");
    const QString library = folder.filePath("P.photoslibrary");
    QFile(file).open(QIODevice::WriteOnly);
    QDir().mkpath(library);

    SystemIcon icons;
    QStringList read;
    icons.setFileIconReader([&read](const QString &path) {
        read << path;
        return QIcon();
    });
    icons.file(file, std::nullopt);
    icons.file(file, std::nullopt);
    icons.file(library, std::nullopt);
    icons.file(folder.filePath("missing.pdf"), std::nullopt);
    EXPECT_EQ(read, QStringList { file }) << "read once, and never inside a library";
    EXPECT_EQ(icons.cachedCount(), 1);

    // Warming reads only what is neither cached nor a library, and nothing when all are.
    EXPECT_EQ(icons.warm({ file, library }), 0);
    QStringList many;
    for (int i = 0; i < 650; ++i) {
        const QString path = folder.filePath(QStringLiteral("f%1").arg(i));
        QFile(path).open(QIODevice::WriteOnly);
        many << path;
    }
    EXPECT_EQ(icons.warm(many), 650);
    EXPECT_LE(icons.cachedCount(), SystemIcon::cacheLimit);
    EXPECT_EQ(icons.cachedCount(), 650 - 599) << "emptied whole once it held 600";
}

TEST(SystemIconTest, AnAppsIconIsTheOneItsDesktopEntryNames)
{
    // An icon path with a comma and an escaped space: a desktop entry's value as written, which an INI
    // reader would split into a list and keep escaped.
    QTemporaryDir data;
    const QString picture = data.filePath(QStringLiteral("icons/red, square one.png"));
    QDir().mkpath(data.filePath(QStringLiteral("icons")));
    QImage red(8, 8, QImage::Format_ARGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(picture));
    QDir().mkpath(data.filePath(QStringLiteral("applications")));
    QFile entry(data.filePath(QStringLiteral("applications/org.example.Red.desktop")));
    ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
    entry.write("[Desktop Entry]\nType=Application\nName=Red\nExec=red\nIcon="
                + QString(picture).replace(QStringLiteral(" one"), QStringLiteral("\\sone")).toUtf8() + "\n");
    entry.close();

    const QByteArray saved = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(data.path()));
    const QIcon icon = SystemIcon::shared().app(QStringLiteral("org.example.Red"));
    saved.isNull() ? qunsetenv("XDG_DATA_HOME") : qputenv("XDG_DATA_HOME", saved);
    ASSERT_FALSE(icon.isNull());
    EXPECT_EQ(icon.pixmap(8, 8).toImage().pixelColor(4, 4), QColor(Qt::red));
    // The entry's file, as the Apps page lists it, draws the same icon; a copy outside an applications
    // folder is a text file with no app icon.
    const QString file = data.filePath(QStringLiteral("applications/org.example.Red.desktop"));
    const std::optional<QIcon> listed = SystemIcon::appEntryIcon(file);
    ASSERT_TRUE(listed);
    EXPECT_EQ(listed->pixmap(8, 8).toImage().pixelColor(4, 4), QColor(Qt::red));
    EXPECT_EQ(SystemIcon::iconOfFile(file).pixmap(8, 8).toImage().pixelColor(4, 4), QColor(Qt::red));
    ASSERT_TRUE(QFile::copy(file, data.filePath(QStringLiteral("Red.desktop"))));
    EXPECT_FALSE(SystemIcon::appEntryIcon(data.filePath(QStringLiteral("Red.desktop"))));
}

// A FIFO named like an app's entry in an applications folder the file browser shows: it is drawn as an app
// whose entry cannot be read, and the thread that draws it never waits for a writer.
TEST(SystemIconTest, AnEntryThatIsNoFileGetsTheProgramIconAndNothingWaits)
{
    QTemporaryDir data;
    ASSERT_TRUE(QDir().mkpath(data.filePath(QStringLiteral("Applications"))));
    const QString entry = data.filePath(QStringLiteral("Applications/x.desktop"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(entry).constData(), 0600), 0);
    const test::FifoWatch watch({ entry });
    const std::optional<QIcon> listed = SystemIcon::appEntryIcon(entry);
    ASSERT_TRUE(listed) << "an entry of an applications folder is an app";
    EXPECT_FALSE(watch.released()) << "the entry's FIFO was opened waiting for a writer";
}

TEST(OrvaneWindowTest, WindowsAndPanelsGetTheirChrome)
{
    QQuickWindow window;
    OrvaneWindow::make(window, OrvaneWindow::Kind::window, QSize(1320, 880), QSize(720, 600));
    EXPECT_EQ(window.size(), QSize(1320, 880));
    EXPECT_EQ(window.minimumSize(), QSize(720, 600));
    EXPECT_FALSE(window.flags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(window.color(), Appearance::shared().window());

    QQuickWindow panel;
    OrvaneWindow::make(panel, OrvaneWindow::Kind::panel, QSize(400, 300), std::nullopt);
    EXPECT_TRUE(panel.flags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_FALSE(panel.flags().testFlag(Qt::WindowDoesNotAcceptFocus)) << "a panel may hold a text field";
    EXPECT_TRUE(panel.property("_q_showWithoutActivating").toBool()) << "showing it takes no focus";
    EXPECT_TRUE(panel.flags().testFlag(Qt::CustomizeWindowHint)) << "the window manager adds no buttons";
    EXPECT_FALSE(panel.flags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(panel.flags().testFlag(Qt::WindowCloseButtonHint));
    Appearance::shared().forceDark(true);
    EXPECT_EQ(panel.color(), QColor(31, 31, 31)) << "the grey follows the appearance";
    Appearance::shared().forceDark(std::nullopt);
}

TEST(OrvaneWindowTest, WindowsAreFittedIntoTheScreensFreeArea)
{
    const QSize minimum(720, 600);
    const struct {
        const char *screen;
        QSize asked;
        QRect available;
        QMargins frame;
        QRect content;
    } cases[] = {
        // A 1366 × 768 screen under a 27-point top bar, a 37-point title bar: the 880-point window is
        // cut to the free height and its title bar starts on the free area's first line.
        { "1366x768 with a top bar",
          { 1320, 880 },
          { 0, 27, 1366, 741 },
          { 0, 37, 0, 0 },
          { 23, 64, 1320, 704 } },
        { "1366x768 before the frame is known",
          { 1320, 880 },
          { 0, 0, 1366, 768 },
          {},
          { 23, 0, 1320, 768 } },
        { "room to spare: centred",
          { 1320, 880 },
          { 0, 0, 2560, 1440 },
          { 1, 30, 1, 1 },
          { 620, 294, 1320, 880 } },
        { "a second screen to the right",
          { 1000, 700 },
          { 1920, 0, 1600, 900 },
          {},
          { 2220, 100, 1000, 700 } },
        { "smaller than the minimum: the minimum, title bar in the area",
          { 1320, 880 },
          { 0, 24, 1024, 576 },
          { 0, 30, 0, 0 },
          { 0, 54, 1024, 600 } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.screen);
        const QRect content = OrvaneWindow::fitted(c.asked, minimum, c.available, c.frame);
        EXPECT_EQ(content, c.content);
        const QRect outer = content.marginsAdded(c.frame);
        EXPECT_GE(outer.top(), c.available.top()) << "the title bar is on the screen";
        EXPECT_GE(outer.left(), c.available.left());
    }
}

} // namespace
} // namespace orvane::design
