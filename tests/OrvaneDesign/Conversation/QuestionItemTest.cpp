// The items of an approval question made from planned changes: titles, captions, sizes in two locales,
// pictures, names made safe to show, and the symbol of each change.
#include "OrvaneDesign/Conversation/QuestionCard.h"
#include "OrvaneDesign/Reply/ChangesCard.h"
#include "tests/Support/QtPrinting.h"

#include <gtest/gtest.h>

namespace orvane::design {
namespace {

using Kind = Change::Kind;

// Checks how a planned change becomes an item of the approval card, as plain values with neither a
// window nor a QML engine. Most tests walk a table: itemChange fills in a Change, Item::of or
// ChangeWords turns it into words, a picture or a symbol, and the result is compared with the
// row's expectation, labelled so that a failure tells which row it was. The locales are spelled
// out and passed in, so the expected sizes do not depend on the machine's settings.
const QLocale itemUs(QLocale::English, QLocale::UnitedStates);
const QLocale itemDe(QLocale::German, QLocale::Germany);

// Leaving out the former place or the size keeps it unset, which is a case of its own in the
// tables. Changes built here share one identifier and summary, so a test that needs a difference
// sets it afterwards.
Change itemChange(Kind kind, const QString &path, std::optional<QString> from = std::nullopt,
                  std::optional<quint64> bytes = std::nullopt)
{
    Change change;
    change.id = QUuid::fromString(QStringLiteral("{0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0}"));
    change.kind = kind;
    change.path = path;
    change.from = std::move(from);
    change.summary = QStringLiteral("Summary of the change.");
    change.bytes = bytes;
    return change;
}

TEST(QuestionItemTest, TitlesCaptionsAndPictures)
{
    // U+202E makes the text after it display from right to left, so a name can read differently
    // from what it is; the shown texts must carry U+FFFD in its place.
    const QString rlo = QStringLiteral("\u202E");
    const QString fffd = QStringLiteral("\uFFFD");
    const struct {
        const char *name;
        Change change;
        // The name comes from the former place if there is one: moving Downloads/x.pdf to
        // Downloads/y.pdf is titled x.pdf. A deleted file also gets its folder, as in
        // Downloads/x.pdf, unless it lies at the top; an app loses its suffix and gets no folder.
        QString title;
        // Where the item goes: the new folder's name if the folder changes, otherwise the new file
        // name. Without a former place there is no arrow, and with no size either the caption
        // stays unset.
        std::optional<QString> caption;
        // The former place if there is one, otherwise the change's own path. It keeps an override
        // character as it is, because it has to name the real file and not a readable form of it.
        std::optional<QString> path;
        QString picture;
    } cases[] = {
        { "moved to another folder",
          itemChange(Kind::moved, "/home/ann/Documents/x.pdf", "/home/ann/Downloads/x.pdf"), "x.pdf",
          QStringLiteral("→ Documents"), QStringLiteral("/home/ann/Downloads/x.pdf"), "file" },
        { "moved within its folder",
          itemChange(Kind::moved, "/home/ann/Downloads/y.pdf", "/home/ann/Downloads/x.pdf"), "x.pdf",
          QStringLiteral("→ y.pdf"), QStringLiteral("/home/ann/Downloads/x.pdf"), "file" },
        { "copied to another folder", itemChange(Kind::copied, "/home/ann/Desktop/x.pdf", "/home/ann/x.pdf"),
          "x.pdf", QStringLiteral("→ Desktop"), QStringLiteral("/home/ann/x.pdf"), "file" },
        { "moved without a former place", itemChange(Kind::moved, "/home/ann/Documents/x.pdf"), "x.pdf",
          std::nullopt, QStringLiteral("/home/ann/Documents/x.pdf"), "file" },
        { "renamed", itemChange(Kind::renamed, "/home/ann/b.txt", "/home/ann/a.txt"), "a.txt",
          QStringLiteral("→ b.txt"), QStringLiteral("/home/ann/a.txt"), "file" },
        { "deleted shows its folder", itemChange(Kind::deleted, "/home/ann/Downloads/x.pdf"),
          "Downloads/x.pdf", std::nullopt, QStringLiteral("/home/ann/Downloads/x.pdf"), "file" },
        { "deleted at the top", itemChange(Kind::deleted, "/x.pdf"), "x.pdf", std::nullopt,
          QStringLiteral("/x.pdf"), "file" },
        { "trashed keeps its name", itemChange(Kind::trashed, "/home/ann/Downloads/x.pdf"), "x.pdf",
          std::nullopt, QStringLiteral("/home/ann/Downloads/x.pdf"), "file" },
        { "an app", itemChange(Kind::launched, "/usr/share/applications/Maps.app"), "Maps", std::nullopt,
          QStringLiteral("/usr/share/applications/Maps.app"), "app" },
        { "a deleted app keeps no folder", itemChange(Kind::deleted, "/Applications/Maps.app"), "Maps",
          std::nullopt, QStringLiteral("/Applications/Maps.app"), "app" },
        { "a setting has no path", itemChange(Kind::setting, "com.example.dock"), "Summary of the change.",
          std::nullopt, std::nullopt, "symbol" },
        { "an override in the file name",
          itemChange(Kind::renamed, "/home/ann/fdp" + rlo + ".exe", "/home/ann/a" + rlo + "b"),
          "a" + fffd + "b", "→ fdp" + fffd + ".exe", "/home/ann/a" + rlo + "b", "file" },
    };
    for (const auto &c : cases) {
        const QuestionCard::Item item = QuestionCard::Item::of(c.change, itemUs);
        EXPECT_EQ(item.title, c.title) << c.name;
        EXPECT_EQ(item.caption, c.caption) << c.name;
        EXPECT_EQ(item.path, c.path) << c.name;
        EXPECT_EQ(item.picture().toVariant().value("kind").toString(), c.picture) << c.name;
        EXPECT_EQ(item.picture().path(), c.path) << c.name;
        EXPECT_EQ(item.isApp, c.picture == QLatin1String("app")) << c.name;
        // The title must be the same whether it is asked of the item or straight from the change.
        EXPECT_EQ(ChangeWords::title(c.change), c.title) << c.name;
    }
}

TEST(QuestionItemTest, NamesAreMadeSafeAndFoldersAndRowsAreMarked)
{
    Change change = itemChange(Kind::trashed, "/home/ann/Old", std::nullopt, 5);
    change.summary = QStringLiteral("Move \u202Efdp.exe to the Trash");
    // The path looks like that of a plain file, so the folder picture has to come from this flag.
    change.isFolder = true;
    const QuestionCard::Item folder = QuestionCard::Item::of(change, itemUs);
    EXPECT_EQ(folder.name, QStringLiteral("Move \uFFFDfdp.exe to the Trash"));
    EXPECT_TRUE(folder.isFolder);
    EXPECT_EQ(folder.picture(), TilePicture::folder(QStringLiteral("/home/ann/Old")));
    EXPECT_FALSE(folder.isRow);

    Change sent = itemChange(Kind::sent, "mail");
    // The reference is what makes the item a row; the folder above has none and is not one. Its
    // picture is then the change's symbol.
    sent.item = ItemReference { "mail", "message", "42" };
    const QuestionCard::Item row = QuestionCard::Item::of(sent, itemUs);
    EXPECT_TRUE(row.isRow);
    EXPECT_EQ(row.picture(), TilePicture::symbol(QStringLiteral("paperplane")));
    EXPECT_EQ(row.symbol, QStringLiteral("paperplane"));
}

TEST(QuestionItemTest, SizesInTwoLocales)
{
    // German sizes use a decimal comma and join number and unit with a no-break space, so a plain
    // space in the expected text would fail.
    const QString nbsp = QStringLiteral("\u00A0");
    const struct {
        const char *name;
        Kind kind;
        std::optional<quint64> bytes;
        QLocale locale;
        // Without a size the detail is an empty string while the caption is unset, so the two are
        // compared separately.
        QString detail;
        std::optional<QString> caption;
    } cases[] = {
        { "megabytes", Kind::trashed, 1'234'567, itemUs, "1.2 MB", QStringLiteral("1.2 MB") },
        { "kilobytes", Kind::modified, 842'000, itemUs, "842 KB", QStringLiteral("842 KB") },
        { "German megabytes", Kind::trashed, 1'234'567, itemDe, u"1,2" % nbsp % u"MB",
          u"1,2" % nbsp % u"MB" },
        { "German kilobytes", Kind::deleted, 842'000, itemDe, u"842" % nbsp % u"KB", u"842" % nbsp % u"KB" },
        { "no size", Kind::trashed, std::nullopt, itemUs, "", std::nullopt },
        { "largest", Kind::trashed, ~0ULL, itemUs, "9.22 EB", QStringLiteral("9.22 EB") },
    };
    for (const auto &c : cases) {
        const QuestionCard::Item item
            = QuestionCard::Item::of(itemChange(c.kind, "/home/ann/a.bin", std::nullopt, c.bytes), c.locale);
        EXPECT_EQ(item.detail, c.detail) << c.name;
        EXPECT_EQ(item.caption, c.caption) << c.name;
        // The item keeps the full number even where its text cannot: the largest unsigned value is
        // written as 9.22 EB, the top of the signed 64-bit range, but is still stored unchanged.
        EXPECT_EQ(item.bytes, c.bytes) << c.name;
    }
}

TEST(QuestionItemTest, SymbolsOfChanges)
{
    const struct {
        Kind kind;
        const char *symbol;
    } kinds[] = {
        { Kind::created, "plus.square.on.square" },
        { Kind::moved, "folder" },
        { Kind::renamed, "pencil" },
        { Kind::copied, "doc.on.doc" },
        { Kind::trashed, "trash" },
        { Kind::modified, "square.and.pencil" },
        { Kind::opened, "arrow.up.forward.app" },
        { Kind::launched, "arrow.up.forward.app" },
        { Kind::quit, "xmark.app" },
        { Kind::setting, "gearshape" },
        { Kind::sent, "paperplane" },
        { Kind::deleted, "trash" },
        { Kind::acted, "power" },
    };
    // These changes carry no item reference, so the symbol follows from the kind of change alone.
    for (const auto &k : kinds)
        EXPECT_EQ(ChangeWords::symbol(itemChange(k.kind, "/a")), QString::fromLatin1(k.symbol)) << k.symbol;

    // A reference can replace the symbol of the kind: a created calendar event gets calendar, not
    // plus.square.on.square. Domain and kind count together, since a note under mail does not get
    // the symbol of a note under notes. An unfamiliar pair such as apps and widget falls back to
    // the kind of change, here power.
    const struct {
        const char *domain;
        const char *kind;
        Kind change;
        const char *symbol;
    } references[] = {
        { "calendar", "event", Kind::created, "calendar" },
        { "reminders", "reminder", Kind::created, "checklist" },
        { "notes", "note", Kind::created, "note.text" },
        { "mail", "note", Kind::sent, "paperplane" },
        { "mail", "draft", Kind::created, "square.and.pencil" },
        { "mail", "message", Kind::sent, "paperplane" },
        { "mac", "clipboard", Kind::modified, "doc.on.clipboard" },
        { "apps", "widget", Kind::acted, "power" },
    };
    for (const auto &r : references) {
        Change change = itemChange(r.change, "x");
        change.item = ItemReference { r.domain, r.kind, "1" };
        EXPECT_EQ(ChangeWords::symbol(change), QString::fromLatin1(r.symbol)) << r.kind << " " << r.domain;
    }
}

TEST(QuestionItemTest, EqualChangesGiveEqualItemsNamedByTheChangesIdentifier)
{
    const Change change = itemChange(Kind::trashed, "/home/ann/a.txt", std::nullopt, 10);
    const QuestionCard::Item one = QuestionCard::Item::of(change, itemUs);
    const QuestionCard::Item two = QuestionCard::Item::of(change, itemUs);
    EXPECT_EQ(one, two);
    // Equal items must hash alike, or a hashed container would not find one by the other.
    EXPECT_EQ(qHash(one), qHash(two));
    // The identifier is written in upper case without braces, though itemChange parses it from
    // lower case with them.
    EXPECT_EQ(one.id, QStringLiteral("0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0"));
    // The copy keeps the identifier, so this shows that equality also looks at the contents.
    Change other = change;
    other.summary = QStringLiteral("Another sentence.");
    EXPECT_NE(QuestionCard::Item::of(other, itemUs), one);
}

TEST(QuestionItemTest, ItemsGivenFieldByFieldTakeTheirDefaults)
{
    const struct {
        const char *name;
        // What is left out is filled from the rest. The identifier falls back to the path and then
        // to the name, the title to the file name in the path and then to the name, and the
        // caption to the detail unless that is empty. So "Read b.txt" at /a/b.txt is titled b.txt
        // and captioned 3 KB.
        QuestionCard::Item item;
        QString id;
        QString title;
        std::optional<QString> caption;
    } cases[] = {
        { "a path", QuestionCard::Item::make("doc", QStringLiteral("/a/b.txt"), "Read b.txt", "3 KB"),
          "/a/b.txt", "b.txt", QStringLiteral("3 KB") },
        { "no path", QuestionCard::Item::make("gearshape", std::nullopt, "Turn on Night Shift"),
          "Turn on Night Shift", "Turn on Night Shift", std::nullopt },
        { "given",
          QuestionCard::Item::make("doc", QStringLiteral("/a/b.txt"), "n", "", QStringLiteral("7"),
                                   QStringLiteral("B"), QStringLiteral("c")),
          "7", "B", QStringLiteral("c") },
    };
    for (const auto &c : cases) {
        EXPECT_EQ(c.item.id, c.id) << c.name;
        EXPECT_EQ(c.item.title, c.title) << c.name;
        EXPECT_EQ(c.item.caption, c.caption) << c.name;
        EXPECT_FALSE(c.item.isRow) << c.name;
        EXPECT_FALSE(c.item.isFolder) << c.name;
    }
}

} // namespace
} // namespace orvane::design
