// The file menu as a function of the files, what is known of them, the caller's actions and the file
// commands; the apps offered to open a file with; the texts of tiles and rows; the source symbols.
#include "OrvaneDesign/Files/FileMenu.h"

#include "OrvaneDesign/Files/FileThumbnailStyle.h"
#include "OrvaneDesign/Files/FileViewReaders.h"
#include "OrvaneDesign/Files/FileViews.h"
#include "OrvaneTools/Files/FileViewReader.h"

#include <QTemporaryDir>
#include <QTemporaryFile>

#include <gtest/gtest.h>

namespace orvane::design {
namespace {

// The path need not exist: the menu cases hand the facts in themselves, so only the text of the
// address counts, such as the .photoslibrary ending of the app library.
QUrl homeFile(const QString &name)
{
    return QUrl::fromLocalFile(QStringLiteral("/home/ann/") + name);
}

// Facts of a file that is there, in the order exists, isPlainFolder, contentType. A default-built
// FileMenuFacts {} stands for a missing file in the tables below.
FileMenuFacts existing(const char *type = "public.png", bool plainFolder = false)
{
    return { true, plainFolder, QString::fromUtf8(type) };
}

// Every member present, each test answering yes.
FileCommands everything()
{
    // The fence keeps its default here, so Share is offered. The cases take a copy and change what
    // they are about, which ties a lost entry to one cause.
    FileCommands c;
    c.open = [](const QUrl &) {};
    // Goes together with openWith: the last menu case keeps openWith, answers no here, and Open
    // With disappears while Open stays.
    c.canHandOver = [](const QUrl &) { return true; };
    c.openWith = [](const QUrl &, const QUrl &) {};
    c.reveal = [](const QList<QUrl> &) {};
    c.copyText = [](const QList<QUrl> &) {};
    c.share = [](const QList<QUrl> &) {};
    c.canPin = [](const QUrl &) { return true; };
    c.pin = [](const QUrl &) {};
    c.unpin = [](const QUrl &) {};
    // Answers no so that a plain folder is offered Pin; the pinned case below turns it to yes and
    // expects Unpin in its place.
    c.isPinned = [](const QUrl &) { return false; };
    c.ask = [](const QList<QUrl> &) {};
    c.canRemove = [](const QUrl &) { return true; };
    c.remove = [](const QList<QUrl> &) {};
    c.play = [](const QUrl &) {};
    return c;
}

// Writes a menu as one line that can be compared and read in a failure. "| " marks a divider
// before an entry, and the number in brackets is how many files the entry acts on, which may be
// lower than the count in its title. A Copy entry for one file with a divider gives "| Copy(1)".
QString shape(const QList<FileMenuEntry> &entries)
{
    QStringList parts;
    for (const FileMenuEntry &entry : entries)
        parts << (entry.dividerBefore ? QStringLiteral("| ") : QString()) + entry.title
                + QStringLiteral("(%1)").arg(entry.files.size());
    return parts.join(QStringLiteral(", "));
}

// One row of the menu table. The input is filled by position: the files, their facts, then three
// flags that let the caller's own Preview, Open and Ask appear, then what is known of the agent's
// availability.
struct MenuCase {
    const char *name;
    FileMenuInput input;
    FileCommands commands;
    // In the form shape() writes; an empty text means a menu without entries.
    const char *expected;
};

TEST(FileMenuTest, EntriesFollowTheFilesTheFactsAndTheCommands)
{
    // The picture, the SVG and the PDF differ for Copy Text: with a and b together the entry acts
    // on one file, and b alone has no such entry.
    const QUrl a = homeFile(QStringLiteral("a.png")), b = homeFile(QStringLiteral("b.svg")),
               pdf = homeFile(QStringLiteral("c.pdf"));
    // Serves as a folder and as a package: the facts given beside it, not the address, tell the
    // two apart.
    const QUrl folder = homeFile(QStringLiteral("Projects"));
    FileCommands fenced = everything();
    // A fence is the reason shown for not handing files over. Setting it must drop Share although
    // the share command is still there, and must leave Open With alone.
    fenced.fence = QStringLiteral("Orvane hands no file over in the sandbox.");
    FileCommands pinned = everything();
    pinned.isPinned = [](const QUrl &) { return true; };
    // Pinned yet not pinnable: were Unpin tied to canPin, a folder pinned earlier could not be
    // taken out of the sidebar again.
    pinned.canPin = [](const QUrl &) { return false; };
    FileCommands oneRefused = everything();
    // Holds b by reference and is copied into the table, so b has to live until the loop below has
    // run; it is a local declared before both.
    oneRefused.canRemove = [&](const QUrl &f) { return f != b; };
    FileCommands noRemoveTest = everything();
    // A test that is missing, not one that says no: the remove command is still set, and Delete
    // must be hidden all the same.
    noRemoveTest.canRemove = nullptr;
    // Commands without Open With, Copy Text and Ask. The entries for them must vanish without
    // leaving a stray divider, as the expected texts show.
    FileCommands mainWindow = everything();
    mainWindow.openWith = nullptr;
    mainWindow.copyText = nullptr;
    mainWindow.ask = nullptr;
    // No command at all. Copy and Copy Path still appear for an existing file, as they do not
    // depend on a command here.
    FileCommands none;

    // Files and facts pair up by index. For a, b and pdf with empty facts for b, the title counts
    // the three given while the command gets the two that exist, hence "Open 3 Items(2)". Open
    // With is expected in no case that has more than one file.
    const std::vector<MenuCase> cases = {
        { "one picture, every command",
          { { a }, { existing() }, true },
          everything(),
          "Preview(1), Open(1), Open With(1), Show in File Manager(1), | Copy(1), Copy Path(1), Copy "
          "Text(1), "
          "Share…(1), | Ask Orvane About This…(1), | Delete…(1)" },
        { "three given, one gone: titles count three, actions take two",
          { { a, b, pdf }, { existing(), {}, existing("com.adobe.pdf") } },
          everything(),
          "Open 3 Items(2), Show in File Manager(2), | Copy 3 Items(2), Copy Paths(2), Copy Text(2), "
          "Share…(2), "
          "| Ask Orvane About These 3 Items…(2), | Delete 3 Items…(2)" },
        { "nothing exists: no entry at all", { { a, b }, { {}, {} }, true }, everything(), "" },
        { "an SVG alone gives no Copy Text",
          { { b }, { existing("public.svg-image") } },
          mainWindow,
          "Open(1), Show in File Manager(1), | Copy(1), Copy Path(1), Share…(1), | Delete…(1)" },
        { "PNG and SVG: Copy Text for the PNG only",
          { { a, b }, { existing(), existing("public.svg-image") } },
          everything(),
          "Open 2 Items(2), Show in File Manager(2), | Copy 2 Items(2), Copy Paths(2), Copy Text(1), "
          "Share…(2), "
          "| Ask Orvane About These 2 Items…(2), | Delete 2 Items…(2)" },
        { "a fence takes Share away and nothing else",
          { { pdf }, { existing("com.adobe.pdf") } },
          fenced,
          "Open(1), Open With(1), Show in File Manager(1), | Copy(1), Copy Path(1), Copy Text(1), "
          "| Ask Orvane About This…(1), | Delete…(1)" },
        { "a plain folder gets Pin",
          { { folder }, { existing("public.folder", true) } },
          mainWindow,
          "Open(1), Show in File Manager(1), | Copy(1), Copy Path(1), Share…(1), | Pin to Sidebar(1), | "
          "Delete…(1)" },
        { "a pinned folder gets Unpin even when it could not be pinned",
          { { folder }, { existing("public.folder", true) } },
          pinned,
          "Open(1), Open With(1), Show in File Manager(1), | Copy(1), Copy Path(1), Share…(1), "
          "| Unpin from Sidebar(1), | Ask Orvane About This…(1), | Delete…(1)" },
        { "a package gets no Pin",
          { { folder }, { existing("com.apple.package", false) } },
          mainWindow,
          "Open(1), Show in File Manager(1), | Copy(1), Copy Path(1), Share…(1), | Delete…(1)" },
        { "an app library is never pinned",
          { { homeFile(QStringLiteral("Photos Library.photoslibrary")) },
            { existing("public.folder", true) } },
          mainWindow,
          "Open(1), Show in File Manager(1), | Copy(1), Copy Path(1), Share…(1), | Delete…(1)" },
        { "one file that may not be removed hides Delete for all",
          { { a, b }, { existing(), existing() } },
          oneRefused,
          "Open 2 Items(2), Show in File Manager(2), | Copy 2 Items(2), Copy Paths(2), Copy Text(2), "
          "Share…(2), "
          "| Ask Orvane About These 2 Items…(2)" },
        { "Delete needs the removal test too",
          { { a }, { existing() } },
          noRemoveTest,
          "Open(1), Open With(1), Show in File Manager(1), | Copy(1), Copy Path(1), Copy Text(1), Share…(1), "
          "| Ask Orvane About This…(1)" },
        { "a known reason the agent cannot run hides Ask, even the caller's",
          { { a }, { existing() }, false, false, true, AgentAvailability::gettingReady },
          mainWindow,
          "Open(1), Show in File Manager(1), | Copy(1), Copy Path(1), Share…(1), | Delete…(1)" },
        { "the caller's own Open and Ask stand in for missing commands",
          { { a }, { existing() }, false, true, true },
          none,
          "Open(1), | Copy(1), Copy Path(1), | Ask Orvane About This…(1)" },
        { "no mail program to hand the files to: no Share",
          { { a }, { existing() } },
          [] {
              // Built in place, so the change to the commands stands beside the menu it leads to.
              // Unlike the fence, the command itself is missing here, with the same result for
              // Share.
              FileCommands c = everything();
              c.share = nullptr;
              return c;
          }(),
          "Open(1), Open With(1), Show in File Manager(1), | Copy(1), Copy Path(1), Copy Text(1), "
          "| Ask Orvane About This…(1), | Delete…(1)" },
        { "Open With needs the hand-over test to say yes",
          { { a }, { existing() } },
          [] {
              FileCommands c = everything();
              c.canHandOver = [](const QUrl &) { return false; };
              // With ask and remove gone and no Ask from the caller, the last two groups drop out
              // and the expected line ends at Share.
              c.ask = nullptr;
              c.remove = nullptr;
              return c;
          }(),
          "Open(1), Show in File Manager(1), | Copy(1), Copy Path(1), Copy Text(1), Share…(1)" },
    };
    // A fixed locale keeps the titles the same on machines with other language settings.
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    // Both sides are compared as UTF-8 std::string, so a failure prints the two menus as readable
    // text, the "…" included.
    for (const MenuCase &c : cases)
        EXPECT_EQ(shape(fileMenuEntries(c.input, c.commands, english)).toStdString(), std::string(c.expected))
            << c.name;
}

TEST(FileMenuTest, CountsInTitlesFollowTheLocale)
{
    // 1200 files are enough to need a thousands separator: German writes 1.200 where American
    // English writes 1,200, so a title made without the locale would fail.
    QList<QUrl> many;
    QList<FileMenuFacts> facts;
    for (int i = 0; i < 1200; ++i) {
        many << homeFile(QStringLiteral("f%1.png").arg(i));
        // One set of facts per file, since the two lists are matched by index.
        facts << existing();
    }
    const auto entries
        = fileMenuEntries({ many, facts }, everything(), QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(entries.at(0).title, QStringLiteral("Open 1.200 Items"));
    // Delete comes last and carries the destructive mark; everything() allows removal, so the
    // entry is there.
    EXPECT_TRUE(entries.last().destructive);
}

TEST(FileMenuTest, FactsAreReadFromTheDisk)
{
    // Puts a reader in place for as long as this object lives. It has to come before the first
    // read, because without a reader a file that exists counts as missing.
    const fileViewReaders::Using reader(std::make_shared<tools::FileViewReader>());
    QTemporaryDir home;
    ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral("Folder")));
    // The picture stays empty: opening it for writing creates it and nothing is written. The type
    // public.jpeg expected below therefore has to come from the name's ending, not from the
    // content.
    QFile picture(home.filePath(QStringLiteral("p.jpg")));
    ASSERT_TRUE(picture.open(QIODevice::WriteOnly));
    picture.close();
    EXPECT_EQ(FileMenuFacts::read(QUrl::fromLocalFile(home.filePath(QStringLiteral("missing")))),
              FileMenuFacts {});
    const FileMenuFacts folder
        = FileMenuFacts::read(QUrl::fromLocalFile(home.filePath(QStringLiteral("Folder"))));
    // A plain folder needs both marks; a package in the menu table exists too but has
    // isPlainFolder false.
    EXPECT_TRUE(folder.exists && folder.isPlainFolder);
    const FileMenuFacts jpeg = FileMenuFacts::read(QUrl::fromLocalFile(picture.fileName()));
    EXPECT_TRUE(jpeg.exists && !jpeg.isPlainFolder);
    EXPECT_EQ(jpeg.contentType, QStringLiteral("public.jpeg"));
}

// The menu's facts are those of the reader handed in, and of none before one is: a file that is there
// counts as missing then. A reader handed in for a while gives way to the one before.
class CannedReading final : public FileViewReading {
public:
    // An optional that holds default FileViewFacts {} means a file that is there but has no known
    // type, and reads back as { true, false, nullopt }.
    explicit CannedReading(std::optional<FileViewFacts> facts)
        : m_facts(std::move(facts))
    {
    }
    // Ignores the path and gives the same answer for each, so a result can be traced to this
    // reader and not to the disk.
    std::optional<FileViewFacts> facts(const QString &) const override { return m_facts; }
    // The interface asks for this too; the menu's facts need no draft, so a fixed answer will do.
    DraftMessage::FileReading draft(const QString &) const override { return DraftMessage::NotAFile {}; }

private:
    std::optional<FileViewFacts> m_facts;
};

TEST(FileMenuTest, FactsComeFromTheReaderHandedIn)
{
    QTemporaryFile there;
    // The file has a real name only once it is open, so this precedes fileName() below. It exists
    // on disk throughout, which leaves the reader as the one thing that changes.
    ASSERT_TRUE(there.open());
    const QUrl url = QUrl::fromLocalFile(there.fileName());
    // A null reader for the length of the test stands for the state before one is handed in.
    const fileViewReaders::Using none(nullptr);
    EXPECT_EQ(FileMenuFacts::read(url), FileMenuFacts {});
    {
        const fileViewReaders::Using folder(
            std::make_shared<CannedReading>(FileViewFacts { true, QStringLiteral("public.folder") }));
        EXPECT_EQ(FileMenuFacts::read(url), (FileMenuFacts { true, true, QStringLiteral("public.folder") }));
        {
            // The innermost reader wins. At the end of this block it is destroyed first, and the
            // folder reader answers again in the check that follows.
            const fileViewReaders::Using untyped(std::make_shared<CannedReading>(FileViewFacts {}));
            EXPECT_EQ(FileMenuFacts::read(url), (FileMenuFacts { true, false, std::nullopt }));
        }
        EXPECT_EQ(FileMenuFacts::read(url), (FileMenuFacts { true, true, QStringLiteral("public.folder") }));
        // The canned reader would call any path a folder, so empty facts here mean it was not
        // asked about a web address.
        EXPECT_EQ(FileMenuFacts::read(QUrl(QStringLiteral("https://example.org/a.png"))), FileMenuFacts {})
            << "only a file on this computer is asked about";
    }
    // The folder reader is gone with its block, so the null reader counts again and the existing
    // file is missing once more.
    EXPECT_EQ(FileMenuFacts::read(url), FileMenuFacts {});
}

struct AppsCase {
    const char *name;
    QString file;
    // No value when the system names no default; then no entry is marked with "*".
    std::optional<QUrl> defaultApp;
    // In any order, and it may hold the default again or things that are no desktop entry.
    QList<QUrl> apps;
    QStringList expected; // names, "*" marks the default
};

// The entries need not exist on disk, as the test passes its own naming function to openWithApps.
QUrl app(const QString &name)
{
    return QUrl::fromLocalFile(QStringLiteral("/usr/share/applications/") + name);
}

TEST(FileMenuTest, OpenWithListsTheDefaultFirstThenOtherEntriesByName)
{
    // The display name is the entry's file name without its ending, as its Name would give it.
    const auto name = [](const QUrl &u) {
        // Cuts at the last dot, so "emacs.DESKTOP" gives "emacs". A name without a dot would come
        // back whole, since left(-1) returns the full string.
        QString n = u.fileName();
        return n.left(n.lastIndexOf(QLatin1Char('.')));
    };
    // The numbers have two digits so that sorting by name is also sorting by number; without the
    // zero, app10 would come before app2.
    QList<QUrl> many;
    for (int i = 0; i < 25; ++i)
        many << app(QStringLiteral("app%1.desktop").arg(i, 2, 10, QLatin1Char('0')));
    // The default takes one of the twenty places, which leaves nineteen: app00 to app18. The other
    // six of the 25 fall away.
    QStringList firstTwenty { QStringLiteral("*zed") };
    for (int i = 0; i < 19; ++i)
        firstTwenty << QStringLiteral("app%1").arg(i, 2, 10, QLatin1Char('0'));
    // By name it would sort after the others in the last case, so its first place there can come
    // from being the default and nothing else.
    const QUrl zed = app(QStringLiteral("zed.desktop"));
    // Sorting is blind to case: emacs, Gedit, vim, where plain character order would put Gedit
    // first. The same row shows that the .DESKTOP ending counts as a desktop entry.
    const std::vector<AppsCase> cases = {
        { "inside an app's library: nothing",
          QStringLiteral("/home/ann/Pictures/Photos Library.photoslibrary/x.jpg"),
          zed,
          { zed },
          {} },
        { "no default: entries sorted by name, none marked",
          QStringLiteral("/home/ann/a.txt"),
          std::nullopt,
          { app(QStringLiteral("vim.desktop")), app(QStringLiteral("Gedit.desktop")),
            app(QStringLiteral("emacs.DESKTOP")) },
          { QStringLiteral("emacs"), QStringLiteral("Gedit"), QStringLiteral("vim") } },
        { "a second copy of the default is dropped",
          QStringLiteral("/home/ann/a.txt"),
          zed,
          { QUrl::fromLocalFile(QStringLiteral("/home/ann/.local/share/applications/zed.desktop")), zed },
          { QStringLiteral("*zed") } },
        { "anything but a desktop entry is dropped unless it is the default",
          QStringLiteral("/home/ann/a.txt"),
          QUrl::fromLocalFile(QStringLiteral("/opt/tool.AppImage")),
          { QUrl::fromLocalFile(QStringLiteral("/opt/other.AppImage")), app(QStringLiteral("b.desktop")) },
          { QStringLiteral("*tool"), QStringLiteral("b") } },
        { "twenty at most", QStringLiteral("/home/ann/a.txt"), zed, many + QList<QUrl> { zed }, firstTwenty },
    };
    for (const AppsCase &c : cases) {
        QStringList got;
        for (const OpenWithApp &offered :
             openWithApps(QUrl::fromLocalFile(c.file), c.defaultApp, c.apps, name))
            got << (offered.isDefault ? QStringLiteral("*") : QString()) + offered.name;
        EXPECT_EQ(got, c.expected) << c.name;
    }
}

TEST(FileMenuTest, AnAppIsNamedByItsDesktopEntry)
{
    QTemporaryDir folder;
    QFile entry(folder.filePath(QStringLiteral("org.example.Viewer.desktop")));
    ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
    // The Name differs from the file name on purpose, so the result shows which of the two was
    // used.
    entry.write("[Desktop Entry]\nType=Application\nName=Picture Viewer\nExec=viewer %f\n");
    // Closing writes the buffered bytes out; a read before this could find the entry empty.
    entry.close();
    EXPECT_EQ(appDisplayName(QUrl::fromLocalFile(entry.fileName())), QStringLiteral("Picture Viewer"));
    // No file to read here, so the name falls back to the file name without its ending.
    EXPECT_EQ(appDisplayName(QUrl::fromLocalFile(folder.filePath(QStringLiteral("gone.desktop")))),
              QStringLiteral("gone"));
}

// A file item with just what the text and style tests need; dates and kind are set by the tests
// that use them.
FileItem item(const QString &path, const QString &type, qint64 size, std::optional<qint64> length = {})
{
    FileItem i;
    i.path = path;
    // The part after the last slash: "/h/a.txt" gives "a.txt". Without a slash lastIndexOf gives
    // -1, and mid(0) keeps the whole path.
    i.name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    i.contentType = type;
    i.size = size;
    i.length = length;
    return i;
}

TEST(FileViewsTest, SizeTextsAndDetails)
{
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QLocale german(QLocale::German, QLocale::Germany);
    // Dates are shown in the zone handed in; UTC makes the hours match those written below on any
    // machine.
    const QTimeZone utc = QTimeZone::utc();
    // A folder has no size text, even though a size of 4096 is given; the package below is treated
    // alike.
    EXPECT_EQ(fileSizeText(item(QStringLiteral("/h/Folder"), QStringLiteral("public.folder"), 4096), english),
              std::nullopt);
    EXPECT_EQ(fileSizeText(item(QStringLiteral("/h/P.photoslibrary"), QStringLiteral("com.apple.package"), 9),
                           english),
              std::nullopt);
    // The length wins over the size: 2000 gives 2 KB, where the size of 4096 would give about 4
    // KB.
    EXPECT_EQ(fileSizeText(item(QStringLiteral("/h/a.txt"), QStringLiteral("public.plain-text"), 4096, 2000),
                           english),
              QStringLiteral("2 KB"));
    // Without a length the size is used. German puts a no-break space between number and unit, so
    // a plain space would not match.
    EXPECT_EQ(
        fileSizeText(item(QStringLiteral("/h/a.txt"), QStringLiteral("public.plain-text"), 2000), german),
        QStringLiteral("2\u00A0KB"));
    // Units are powers of 1000: 3,400,000 bytes are 3.4 MB, while units of 1024 would give 3.2.
    EXPECT_EQ(
        fileSizeText(item(QStringLiteral("/h/a.mov"), QStringLiteral("com.apple.quicktime-movie"), 3'400'000),
                     english),
        QStringLiteral("3.4 MB"));

    FileItem dated = item(QStringLiteral("/home/ann/Reports/q3.pdf"), QStringLiteral("com.adobe.pdf"), 1);
    // Without any date the detail is just the name of the folder the file lies in.
    EXPECT_EQ(defaultDetail(dated, english, utc), QStringLiteral("Reports"));
    dated.created = QDateTime(QDate(2024, 3, 9), QTime(14, 5), Qt::UTC);
    dated.modified = QDateTime(QDate(2025, 1, 2), QTime(9, 30), Qt::UTC);
    EXPECT_EQ(defaultDetail(dated, english, utc), QStringLiteral("Reports · Jan 2, 2025, 9:30\u202FAM"));
    // With both dates set the modified one was shown; once it is gone the created one steps in,
    // and 14:05 reads 2:05 PM.
    dated.modified.reset();
    EXPECT_EQ(defaultDetail(dated, english, utc), QStringLiteral("Reports · Mar 9, 2024, 2:05\u202FPM"));
}

TEST(FileViewsTest, SourceSymbolsAreChosenBlindToCase)
{
    // Sources are host names or plain service names. Part of a name can be enough, as in
    // objects.githubusercontent.com, yet mail.google.com and Google Drive need different symbols
    // though both hold "google". What no rule knows, the empty text included, gets the globe.
    const std::pair<const char *, const char *> cases[] = {
        { "GitHub", "chevron.left.forwardslash.chevron.right" },
        { "objects.githubusercontent.com", "chevron.left.forwardslash.chevron.right" },
        { "OneDrive", "cloud" },
        { "Google Drive", "externaldrive" },
        { "x.com", "at" },
        { "Dropbox", "shippingbox" },
        { "mail.google.com", "envelope" },
        { "Booking.com", "bed.double" },
        { "example.org", "globe" },
        { "", "globe" },
    };
    for (const auto &[source, symbol] : cases)
        EXPECT_EQ(sourceSymbol(QString::fromUtf8(source)), QString::fromUtf8(symbol)) << source;
}

TEST(FileViewsTest, ThumbnailStylesAndKeys)
{
    // The two functions differ for a document: by item it is a page, but the automatic choice is
    // the icon.
    FileItem pages = item(QStringLiteral("/h/a.docx"),
                          QStringLiteral("org.openxmlformats.wordprocessingml.document"), 1);
    pages.kind = LibraryKind::documents;
    EXPECT_EQ(thumbnailStyleForItem(pages), ThumbnailStyle::page);
    EXPECT_EQ(automaticThumbnailStyle(pages), ThumbnailStyle::icon);
    FileItem unknown = item(QStringLiteral("/h/a.zzq"), QStringLiteral("dyn.ext.zzq"), 1);
    EXPECT_EQ(thumbnailStyleForItem(unknown), ThumbnailStyle::icon);
    EXPECT_EQ(automaticThumbnailStyle(unknown), ThumbnailStyle::icon);
    // The type still says nothing, so the kind decides: as an image the same file turns from icon
    // to fill in both functions.
    unknown.kind = LibraryKind::images;
    EXPECT_EQ(thumbnailStyleForItem(unknown), ThumbnailStyle::fill);
    EXPECT_EQ(automaticThumbnailStyle(unknown), ThumbnailStyle::fill);
    EXPECT_EQ(thumbnailStyleForContentType(QStringLiteral("public.plain-text")), ThumbnailStyle::page);
    EXPECT_EQ(thumbnailStyleForContentType(QStringLiteral("public.jpeg")), ThumbnailStyle::fill);
    EXPECT_EQ(thumbnailStyleForContentType(QStringLiteral("public.zip-archive")), ThumbnailStyle::icon);

    // One size in points and a style, with the pixels the cache key must ask for at a scale of 2.
    struct KeyCase {
        double points;
        ThumbnailStyle style;
        qint64 pixels;
    };
    for (const KeyCase &c :
         { KeyCase { 40, ThumbnailStyle::page, 384 }, KeyCase { 40, ThumbnailStyle::fill, 128 },
           KeyCase { 600, ThumbnailStyle::fill, 1024 }, KeyCase { 64, ThumbnailStyle::icon, 128 },
           KeyCase { 128, ThumbnailStyle::icon, 256 } }) {
        // Icons go straight through: 64 points times 2 are 128 pixels. A fill of 40 points would
        // be 80 but is raised to 128, and one of 600 would be 1200 but is held at 1024. A page of
        // 40 points asks for 384, so small pages are made larger than they are shown.
        const ThumbnailCache::Key key
            = thumbnailKey(QStringLiteral("/h/a"), std::nullopt, c.points, c.style, 2.0);
        EXPECT_EQ(key.pixels, c.pixels) << c.points;
        // Style is part of the key through these two marks: an icon sets the first, a page the
        // second, and a fill neither, so the three cannot share a cached picture.
        EXPECT_EQ(key.iconMode, c.style == ThumbnailStyle::icon);
        EXPECT_EQ(key.cutsToInk, c.style == ThumbnailStyle::page);
    }
    // 20 times 0.16 is 3.2. The same factor would give 1.6 for 10, but 3.0 is expected, so small
    // thumbnails keep a least radius.
    EXPECT_DOUBLE_EQ(thumbnailCornerRadius(20), 3.2);
    EXPECT_DOUBLE_EQ(thumbnailCornerRadius(10), 3.0);
}

} // namespace
} // namespace orvane::design
