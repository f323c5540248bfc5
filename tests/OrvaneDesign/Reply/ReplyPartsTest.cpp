// The shared reply parts: quoted words, the "Show all" title, the look of each service, the first child
// that fits, the tile grid's columns and heights, a change's tile picture, the files card's words.
#include "OrvaneDesign/Reply/ReplyParts.h"

#include "OrvaneDesign/Reply/ReplyTiles.h"
#include "tests/Support/QtPrinting.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <limits>

namespace orvane::design {
namespace {

// Runs the reply helpers as plain values, with no window: most tests feed a table of inputs
// through one function and compare each answer. Text with numbers gets its locale as an argument,
// so the expected digits don't hang on the machine's settings: 1234 is grouped as 1,234 with this
// locale and as 1.234 with the German one.
const QLocale replyPartsEnglish(QLocale::English, QLocale::UnitedStates);
const QLocale replyPartsGerman(QLocale::German, QLocale::Germany);

// Words on one line get curly quotes, even when there are none; words holding a line break come
// back untouched. Carriage return, form feed, next line and paragraph separator count as breaks
// beside the plain newline, while a tab does not.
TEST(ReplyPartsTest, QuotedWords)
{
    const struct {
        QString words;
        QString shown;
    } cases[] = {
        { QStringLiteral("weather in Lyon"), QStringLiteral("\u201Cweather in Lyon\u201D") },
        { QString(), QStringLiteral("\u201C\u201D") },
        { QStringLiteral("two\nlines"), QStringLiteral("two\nlines") },
        { QStringLiteral("a\r\nb"), QStringLiteral("a\r\nb") },
        { QStringLiteral("form\ffeed"), QStringLiteral("form\ffeed") },
        { QStringLiteral("next\u0085line"), QStringLiteral("next\u0085line") },
        { QStringLiteral("para\u2029graph"), QStringLiteral("para\u2029graph") },
        { QStringLiteral("tab\there"), QStringLiteral("\u201Ctab\there\u201D") },
    };
    for (const auto &one : cases)
        EXPECT_EQ(ReplyWords::quoted(one.words), one.shown) << one.words.toStdString();
}

// The locale passed in groups the digits, but the words stay English. With the second argument
// true the title offers the way back, and the count drops out of it.
TEST(ReplyPartsTest, ShowAllTitle)
{
    EXPECT_EQ(ReplyWords::showAllTitle(1234, false, replyPartsEnglish), QStringLiteral("Show all 1,234"));
    EXPECT_EQ(ReplyWords::showAllTitle(1234, false, replyPartsGerman), QStringLiteral("Show all 1.234"));
    EXPECT_EQ(ReplyWords::showAllTitle(20, false, replyPartsEnglish), QStringLiteral("Show all 20"));
    EXPECT_EQ(ReplyWords::showAllTitle(1234, true, replyPartsEnglish), QStringLiteral("Show few"));
}

// Each listed service has a fixed symbol name, and some share one, such as wikipedia and wikidata.
// Of these services only mail carries a link to an app.
TEST(ReplyPartsTest, ServiceLooks)
{
    using Service = Outbound::Service;
    const struct {
        Service service;
        const char *symbol;
        bool hasApp;
    } cases[] = {
        { Service::appleMaps, "map", false },
        { Service::appleWeather, "cloud.sun", false },
        { Service::wikipedia, "books.vertical", false },
        { Service::wikidata, "books.vertical", false },
        { Service::relay, "magnifyingglass", false },
        { Service::site, "globe", false },
        { Service::other, "network", false },
        { Service::mail, "envelope", true },
    };
    for (const auto &one : cases) {
        const ServiceLook look = ReplyWords::serviceLook(one.service);
        EXPECT_EQ(look.symbol, QString::fromLatin1(one.symbol));
        // Compares only whether a link is there, not what it holds.
        EXPECT_EQ(look.appLink.has_value(), one.hasApp) << one.symbol;
    }
    // The form that takes a service by name returns a map. A name it does not know gets the symbol
    // of Service::other, so the caller has something to draw.
    EXPECT_EQ(ReplyParts::serviceLook(QStringLiteral("nonsense")).value("symbol").toString(),
              QStringLiteral("network"));
}

// A host sets just the callbacks it supports, and offered() names those. Calls through
// ReplyActionsValue have to bear the gaps: ask reaches its callback once, while openPage, which
// was not set, does nothing.
TEST(ReplyPartsTest, ActionsAreAbsentUntilSet)
{
    EXPECT_TRUE(ReplyActions().offered().isEmpty());
    EXPECT_FALSE(ReplyActionsValue::none()->offers(QStringLiteral("ask")));
    QStringList asked;
    ReplyActions actions;
    // The callback holds asked by reference, so the list must outlive both actions and value. It
    // is declared before them and therefore destroyed after them.
    actions.ask = [&asked](const QString &sentence) { asked.append(sentence); };
    // An empty body still counts as set: offered() goes by whether a callback is there, not by
    // what it does.
    actions.showPage = [](const QString &) {};
    const ReplyActionsValue value(actions);
    // Lists compare position by position, so the order of the names is checked as well.
    EXPECT_EQ(actions.offered(), (QStringList { QStringLiteral("ask"), QStringLiteral("showPage") }));
    value.ask(QStringLiteral("quit Mail"));
    value.openPage(QStringLiteral("https://example.org")); // absent: nothing happens
    EXPECT_EQ(asked, QStringList { QStringLiteral("quit Mail") });
    // An action that returns something still has to answer when it is absent; here the answer is
    // an empty QUrl.
    EXPECT_EQ(value.savedImage(QUrl::fromLocalFile(QStringLiteral("/a.png"))), QUrl());
}

// The children are tried in order and the first one no wider than the space is taken. An exact
// match fits, so 200 in a space of 200 gives index 1. When none fits the last one is used, as with
// 50, and an empty list gives -1 because there is no index to name.
TEST(ReplyPartsTest, FirstThatFits)
{
    const struct {
        QList<double> widths;
        double width;
        int shown;
    } cases[] = {
        { { 300, 200, 100 }, 400, 0 },
        { { 300, 200, 100 }, 250, 1 },
        { { 300, 200, 100 }, 200, 1 },
        { { 300, 200, 100 }, 50, 2 },
        { {}, 100, -1 },
    };
    for (const auto &one : cases)
        EXPECT_EQ(FirstThatFits::firstFitting(one.widths, one.width), one.shown) << one.width;
}

// As many columns are used as fit at the minimum width with the gaps between them, and the
// leftover is shared out. Three columns need 3 * 92 + 2 * 8 = 292 and four need 392, so 300 holds
// three, each (300 - 16) / 3 wide. Two need exactly 192, so 191 falls back to one column.
TEST(ReplyTilesTest, GridColumns)
{
    // Minimum column width, gap between columns, gap between rows.
    const TileGrid grid { 92, 8, 12 };
    // Infinity and NaN cannot be divided into columns. Like zero and negative widths, they must
    // come out as one column of width 0, so that no endless or undefined width is passed on to a
    // layout.
    const double infinity = std::numeric_limits<double>::infinity();
    const struct {
        double width;
        int columns;
        double columnWidth;
    } cases[] = {
        { 300, 3, (300 - 16) / 3.0 },
        { 100, 1, 100 },
        { 192, 2, 92 },
        { 191, 1, 191 },
        { 0, 1, 0 },
        { -50, 1, 0 },
        { infinity, 1, 0 },
        { std::numeric_limits<double>::quiet_NaN(), 1, 0 },
    };
    for (const auto &one : cases) {
        EXPECT_EQ(grid.columns(one.width), one.columns) << one.width;
        // A third of 284 has no exact double, hence the tolerance; the column count above is
        // compared exactly.
        EXPECT_NEAR(grid.columnWidth(one.width), one.columnWidth, 0.01) << one.width;
    }
    EXPECT_NEAR(grid.columnWidth(300), 94.67, 0.01);
    // Equal to six columns at the minimum width: 6 * 92 + 5 * 8.
    EXPECT_EQ(grid.unspecifiedWidth(), 592);
    // Rows as tall as their tallest tile, 12 points between rows.
    EXPECT_EQ(grid.height({ 40, 60, 50, 30 }, 3), 60 + 12 + 30);
    // No tiles means no rows, and so no gap is counted either.
    EXPECT_EQ(grid.height({}, 3), 0);
    // With one column each tile is a row of its own, so both heights count with one gap between
    // them: 112.
    EXPECT_EQ(grid.height({ 40, 60 }, 1), 40 + 12 + 60);
}

// The change and the path decide together. A path ending in .app or .desktop is an app, even where
// the change calls it a folder, as for Notes.app. Otherwise isFolder picks folder or file, while
// acted and setting take a symbol, since "system:balance" or "setting:volume" names nothing on
// disk.
TEST(ReplyTilesTest, ChangePictures)
{
    // isFolder stays unset unless given, which is not the same as false: the change then doesn't
    // say what it touched. The renamed case goes in that way and is drawn as a file.
    const auto change = [](Change::Kind kind, std::optional<bool> isFolder = std::nullopt) {
        Change made;
        made.kind = kind;
        made.isFolder = isFolder;
        return made;
    };
    const struct {
        Change change;
        QString path;
        TilePicture picture;
    } cases[] = {
        { change(Change::Kind::moved, true), QStringLiteral("/Applications/Notes.app"),
          TilePicture::app(QStringLiteral("/Applications/Notes.app")) },
        { change(Change::Kind::created), QStringLiteral("/home/a/.local/share/applications/gedit.desktop"),
          TilePicture::app(QStringLiteral("/home/a/.local/share/applications/gedit.desktop")) },
        { change(Change::Kind::moved, true), QStringLiteral("/home/a/Projects"),
          TilePicture::folder(QStringLiteral("/home/a/Projects")) },
        { change(Change::Kind::trashed, false), QStringLiteral("/home/a/x.pdf"),
          TilePicture::file(QStringLiteral("/home/a/x.pdf")) },
        { change(Change::Kind::renamed), QStringLiteral("/home/a/y.txt"),
          TilePicture::file(QStringLiteral("/home/a/y.txt")) },
        { change(Change::Kind::acted), QStringLiteral("system:balance"),
          TilePicture::symbol(QStringLiteral("power")) },
        { change(Change::Kind::setting), QStringLiteral("setting:volume"),
          TilePicture::symbol(QStringLiteral("gearshape")) },
    };
    for (const auto &one : cases)
        EXPECT_EQ(TilePicture::forChange(one.change, one.path), one.picture) << one.path.toStdString();
}

// The name's extension decides, in capitals or not, as IMG_1.HEIC shows. A name without an
// extension is not drawn filled.
TEST(ReplyTilesTest, FilledPicturesAreImagesAndFilms)
{
    const struct {
        const char *name;
        bool filled;
    } cases[] = {
        { "/a/IMG_1.HEIC", true }, { "/a/b.jpg", true },  { "/a/c.png", true },  { "/a/d.mov", true },
        { "/a/e.mp4", true },      { "/a/f.txt", false }, { "/a/g.pdf", false }, { "/a/noextension", false },
    };
    for (const auto &one : cases)
        EXPECT_EQ(TilePicture::drawsFilled(QString::fromLatin1(one.name)), one.filled) << one.name;
}

// Only pictures that stand for something on disk give a URL. The missing file and the symbol drop
// out, and the rest keep the order they were given in.
TEST(ReplyTilesTest, ExistingFilesSkipSymbolsAndMissingPaths)
{
    // Deletes the folder and its contents when it goes out of scope, so it has to live until the
    // paths have been looked up.
    QTemporaryDir home;
    const QString there = home.filePath(QStringLiteral("there.txt"));
    QFile file(there);
    // Opening for writing is what creates the file. It stays empty, because only its existence
    // matters here.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    ASSERT_TRUE(QDir(home.path()).mkdir(QStringLiteral("Box")));
    const QList<QUrl> existing = existingFileURLs({
        TilePicture::file(home.filePath(QStringLiteral("gone.txt"))),
        TilePicture::symbol(QStringLiteral("gearshape")),
        TilePicture::file(there),
        TilePicture::folder(home.filePath(QStringLiteral("Box"))),
    });
    EXPECT_EQ(existing,
              (QList<QUrl> { QUrl::fromLocalFile(there),
                             QUrl::fromLocalFile(home.filePath(QStringLiteral("Box"))) }));
}

// Takes the stated total apart from the number listed, so a test can claim more files than it
// holds: 5 and 40 give five files with 35 left out.
FilesFound replyTilesFiles(int count, qint64 total)
{
    QList<FilesFound::File> files;
    for (int at = 0; at < count; ++at)
        files.append(
            { QStringLiteral("/home/a/file %1.txt").arg(at), quint64(1000 * at), std::nullopt, false });
    return FilesFound::listWithTotal(files, total);
}

// Three answers from one listing. shownCount is the limit held between 0 and the listed files, or
// the whole listing when showsAll is set. hasToggle asks whether the limit hides any listed file.
// moreLine counts total minus listed. Files that are not listed cannot be revealed, so 5 of 40
// under a limit of 12 has a line but no toggle.
TEST(ReplyTilesTest, FilesCardCounts)
{
    const struct {
        int files;
        qint64 total;
        // A negative limit acts like 0: no file is shown, but the toggle stays, because the three
        // listed files can still be revealed.
        int limit;
        bool showsAll;
        qsizetype shown;
        bool toggle;
        QString more;
    } cases[] = {
        { 20, 20, 12, false, 12, true, QString() },
        { 20, 20, 12, true, 20, true, QString() },
        { 5, 40, 12, false, 5, false, QStringLiteral("35 more not listed") },
        { 3, 3, 0, false, 0, true, QString() },
        { 0, 0, 0, false, 0, false, QString() },
        { 3, 3, -4, false, 0, true, QString() },
        { 3, 1237, 12, false, 3, false, QStringLiteral("1,234 more not listed") },
    };
    for (const auto &one : cases) {
        const FilesFound found = replyTilesFiles(one.files, one.total);
        EXPECT_EQ(FilesCardWords::shownCount(found, one.limit, one.showsAll), one.shown) << one.files;
        EXPECT_EQ(FilesCardWords::hasToggle(found, one.limit), one.toggle) << one.files;
        // The line is absent when the listing is complete; the table writes that as an empty
        // string.
        EXPECT_EQ(FilesCardWords::moreLine(found, replyPartsEnglish).value_or(QString()), one.more);
    }
    // 1237 - 3 leaves 1234, large enough to show the separator. Only the number follows the
    // locale.
    EXPECT_EQ(FilesCardWords::moreLine(replyTilesFiles(3, 1237), replyPartsGerman),
              QStringLiteral("1.234 more not listed"));
}

// A folder is captioned as such even when it has a size, as here. A file shows its size in decimal
// units, 1,500,000 bytes being 1.5 MB, and one of unknown size has no caption.
TEST(ReplyTilesTest, FilesCardCaptions)
{
    const FilesFound::File folder { QStringLiteral("/a/Box"), 4000, std::nullopt, true };
    const FilesFound::File sized { QStringLiteral("/a/b.txt"), 1'500'000, std::nullopt, false };
    const FilesFound::File unsized { QStringLiteral("/a/c.txt"), std::nullopt, std::nullopt, false };
    EXPECT_EQ(FilesCardWords::caption(folder, replyPartsEnglish), QStringLiteral("Folder"));
    EXPECT_EQ(FilesCardWords::caption(sized, replyPartsEnglish), QStringLiteral("1.5 MB"));
    // German takes a decimal comma and a no-break space, which looks like a plain space in a
    // failure message.
    EXPECT_EQ(FilesCardWords::caption(sized, replyPartsGerman), QStringLiteral("1,5\u00A0MB"));
    // Tests the optional itself: there must be no caption at all, not an empty one.
    EXPECT_FALSE(FilesCardWords::caption(unsized, replyPartsEnglish));
}

} // namespace
} // namespace orvane::design
