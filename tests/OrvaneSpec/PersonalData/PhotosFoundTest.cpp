// Photos results: their JSON form with thumbnail bytes, and the photo references written into and read
// back out of follow-up requests.
#include "OrvaneSpec/PersonalData/PhotosFound.h"

#include "OrvaneSpec/Json/Coding.h"
#include "OrvaneSpec/Tools/PhotoSharing.h"
#include "tests/Support/GoldenForm.h"

#include <QTimeZone>

#include <gtest/gtest.h>

using namespace orvane;

namespace {

// Optional members stay unset, which is why the bare JSON below has no thumbnail key.
PhotosFound::Photo photo(const char *id)
{
    PhotosFound::Photo p;
    p.id = QString::fromLatin1(id);
    p.aspect = 1.5;
    return p;
}

// "C" sits among the others and not the matches, so the reference tests can show that it is left
// out.
PhotosFound lisbon()
{
    PhotosFound found;
    found.words = QStringLiteral("trams in lisbon");
    found.title = QStringLiteral("Trams in Lisbon");
    found.detail = QStringLiteral("2 of 140 photos");
    found.matches = { photo("A"), photo("B") };
    found.others = { photo("C") };
    found.searched = 140;
    found.name = QStringLiteral("Lisbon");
    found.exported = {};
    return found;
}

TEST(PhotosFound, JsonFormWithThumbnails)
{
    PhotosFound full = lisbon();
    full.days = QStringLiteral("October 3 to 7, 2026");
    full.note = QStringLiteral("Two videos were left out.");
    full.album = PhotoAlbum { "AL1", "Trams", { "A", "B" } };
    full.exported = { "/Users/ana/Pictures/Trams" };
    full.matches[0].created = QDateTime(QDate(2026, 10, 3), QTime(9, 15, 30, 500), QTimeZone::utc());
    // The length is given because the data holds a zero byte: without it the array would end after
    // 8 of the 10 bytes. Zero and 0xff also show that the bytes survive a text format.
    full.matches[0].thumbnail = QByteArray("\x89PNG\r\n\x1a\n\x00\xff", 10);
    full.matches[0].filename = QStringLiteral("IMG_0001.HEIC");
    full.matches[1].isVideo = true;
    full.matches[1].duration = 12.25;
    orvane::testing::expectGoldenForm(full, QStringLiteral(ORVANE_GOLDEN_DIR), "photos-found.json");
    orvane::testing::expectGoldenForm(lisbon(), QStringLiteral(ORVANE_GOLDEN_DIR), "photos-found-bare.json");

    const QByteArray bare = *json::encode(lisbon());
    for (const char *key : { "\"days\"", "\"note\"", "\"album\"", "\"thumbnail\"" })
        EXPECT_FALSE(bare.contains(key)) << key;
    // The list is empty in lisbon(), yet its key must be there: an empty list and a missing one
    // are not the same when read.
    QJsonObject withoutExported = QJsonDocument::fromJson(bare).object();
    withoutExported.remove(QStringLiteral("exported"));
    EXPECT_FALSE(json::fromJson<PhotosFound>(withoutExported).hasValue());

    // Qt's JSON arrays and objects are copied as values, so the changed photo has to be put back
    // into the array and the array into the object. Base64 decoding in Qt skips illegal characters
    // by default; this text must be refused, and one bad thumbnail fails the whole result.
    QJsonObject badThumbnail = QJsonDocument::fromJson(bare).object();
    QJsonArray matches = badThumbnail[QStringLiteral("matches")].toArray();
    QJsonObject first = matches[0].toObject();
    first.insert(QStringLiteral("thumbnail"), QStringLiteral("not base64!"));
    matches[0] = first;
    badThumbnail.insert(QStringLiteral("matches"), matches);
    EXPECT_FALSE(json::fromJson<PhotosFound>(badThumbnail).hasValue());

    PhotosFound other = lisbon();
    other.others.clear();
    EXPECT_NE(other, lisbon());
    EXPECT_NE(qHash(other), qHash(lisbon()));
}

TEST(PhotoReferences, WrittenForTheMatchesOnly)
{
    // The line with the name comes first, then one line for each match in order.
    EXPECT_EQ(lisbon().references(), (QStringList { "photos-named:Lisbon", "photo:A", "photo:B" }));
    // With no matches and no name the heading line is still written, with nothing after its colon.
    PhotosFound none = lisbon();
    none.matches.clear();
    none.name.clear();
    EXPECT_EQ(none.references(), QStringList { "photos-named:" });
    // Writing neither trims nor removes duplicates; repeated and blank ids are dropped on reading.
    EXPECT_EQ(PhotoReferences::lines({ "A", "A", " B" }, QStringLiteral("x")),
              (QStringList { "photos-named:x", "photo:A", "photo:A", "photo: B" }));

    // This is a plain test of the start of the line, with exact case and no trimming. A prefix
    // with nothing after it passes, and a leading space fails, although read() accepts indented
    // lines.
    const std::pair<const char *, bool> lines[] = {
        { "photo:", true },    { "photos-named:", true }, { "photo:A", true }, { " photo:A", false },
        { "photos:A", false }, { "Photo:A", false },      { "", false },
    };
    for (const auto &[line, reference] : lines)
        EXPECT_EQ(PhotoReferences::isReference(QString::fromLatin1(line)), reference) << line;
}

TEST(PhotoReferences, ReadBackFromARequest)
{
    using Read = PhotoReferences::Read;
    // The first line that is not blank is the request itself, so a lone "photo:A" yields nothing
    // and "\n\nphoto:A\nphoto:B" yields just B. After it, lines lose surrounding space and quotes,
    // repeated ids count once, and the last name wins. An empty name is still a name: it gives an
    // empty string and not nullopt.
    const std::pair<const char *, Read> cases[] = {
        { "make an album of them\nphotos-named:Lisbon\nphoto:A\nphoto:B",
          Read { { "A", "B" }, QStringLiteral("Lisbon") } },
        { "copy them\nphoto:A\nphoto:B\nphoto:A\nphoto:   \nphotos-named:One\nphotos-named:Two",
          Read { { "A", "B" }, QStringLiteral("Two") } },
        { "photo:A", Read {} },
        { "\n\nphoto:A\nphoto:B", Read { { "B" }, std::nullopt } },
        { "send them\r\n\"photo:A\"\r\n  photo:B\t\nPhoto:C\nphotos-named:\n/Users/ana/a.jpg",
          Read { { "A", "B" }, QString() } },
        { "", Read {} },
    };
    for (const auto &[text, read] : cases)
        EXPECT_EQ(PhotoReferences::read(QString::fromLatin1(text)), read) << text;

    const PhotosFound found = lisbon();
    // The sentence has to lead, or the name line would be taken for the request and lost.
    const QString request = (QStringList { "make an album of them" } + found.references()).join(u'\n');
    EXPECT_EQ(PhotoReferences::read(request), (Read { { "A", "B" }, QStringLiteral("Lisbon") }));
}

TEST(PhotoSharingService, StoredWords)
{
    EXPECT_EQ(fromString<PhotoSharingService>(u"airdrop"), PhotoSharingService::airDrop);
    EXPECT_EQ(toString(PhotoSharingService::airDrop), QStringLiteral("airdrop"));
    // The stored word is all lower case, unlike the enumerator, and other spellings are refused.
    EXPECT_FALSE(fromString<PhotoSharingService>(u"airDrop").has_value());
    EXPECT_FALSE(fromString<PhotoSharingService>(u"AirDrop").has_value());
    EXPECT_EQ(fromString<PhotoSharingService>(u"share"), PhotoSharingService::share);
}

} // namespace
