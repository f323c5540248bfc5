/*
 * Checks the JSON form, equality and hashing of file selections and of the files they yield. read
 * decodes hand-written text to show what is accepted or refused, while roundTrip encodes and
 * decodes a value to show that nothing is lost. fullSelection gives a well-filled starting value,
 * from which tests clear single parts or spoil single words. The last test gives one complete
 * object for each record and names the keys it may lack.
 */
#include "OrvaneSpec/Json/Coding.h"
#include "OrvaneSpec/Library/SelectedFile.h"
#include "RequiredKeys.h"
#include "tests/Support/QtPrinting.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

using Pick = FileSelection::Pick;

// Dates in the JSON are counted in seconds from this moment. Fixing it in UTC keeps the tests
// independent of the machine's time zone.
const QDateTime reference(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC);

// Lists and optional parts are all given something to hold. Had one been left empty, losing it on
// the way through JSON would go unnoticed, since it would come back empty and equal.
FileSelection fullSelection()
{
    FileSelection s;
    s.places = { QStringLiteral("/home/me/Downloads") };
    s.deep = true;
    s.kinds = { FileSelection::Kind::photo, FileSelection::Kind::folder };
    s.extensions = { QStringLiteral("heic") };
    s.names = { QStringLiteral("tax return") };
    s.exactNames = { QStringLiteral("Notes.txt") };
    s.mentions = { QStringLiteral("invoice") };
    s.date = FileSelection::DateLimit { reference, reference.addDays(30), FileSelection::DateField::arrived,
                                        QStringLiteral("in January") };
    s.copiesOf = QStringLiteral("Beach.jpg");
    s.leave = FileSelection::Leave { { FileSelection::Kind::video },
                                     { QStringLiteral("mov") },
                                     { QStringLiteral("draft") },
                                     { QStringLiteral("/home/me/keep.jpg") } };
    s.pick = Pick { Pick::AllButOldest { 2 } };
    s.among = { QStringLiteral("/home/me/a.jpg") };
    s.withFolders = true;
    return s;
}

template <typename T> Expected<T, json::CodingError> read(const char *text)
{
    return json::decode<T>(QByteArray(text));
}

// A failed encode goes on as an empty array, which is not JSON, so the decode fails and is
// reported. The caller then gets a default T and its own comparison still runs.
template <typename T> T roundTrip(const T &value)
{
    const auto back = json::decode<T>(json::encode(value).valueOr(QByteArray()));
    EXPECT_TRUE(back.hasValue()) << (back.hasValue() ? "" : qPrintable(back.error().sentence()));
    return back.valueOr(T {});
}

} // namespace

TEST(FileSelection, RoundTripsWithAndWithoutTheOptionalParts)
{
    const FileSelection full = fullSelection();
    EXPECT_EQ(roundTrip(full), full);
    // Equal values must hash alike, or a QSet or QHash would not find a selection that was read
    // back.
    EXPECT_EQ(qHash(roundTrip(full)), qHash(full));

    FileSelection bare = full;
    bare.date.reset();
    bare.copiesOf.reset();
    const QByteArray json = json::encode(bare).valueOr(QByteArray());
    // An absent part is left out, not written as null. A round trip alone would not show the
    // difference if a null also reads as absent.
    EXPECT_FALSE(json.contains("\"date\""));
    EXPECT_FALSE(json.contains("copiesOf"));
    EXPECT_EQ(roundTrip(bare), bare);

    // Only the start is cleared: a date limit with one open end is still a limit and must not come
    // back as no limit.
    FileSelection openEnded = full;
    openEnded.date->since.reset();
    EXPECT_EQ(roundTrip(openEnded), openEnded);
}

TEST(FileSelection, LeaveReadsAMissingPathsListAsEmptyButNeedsTheOthers)
{
    const auto leave = read<FileSelection::Leave>(R"({"kinds":[],"extensions":[],"names":[]})");
    ASSERT_TRUE(leave.hasValue());
    EXPECT_TRUE(leave->paths.isEmpty());
    EXPECT_TRUE(leave->isEmpty());
    // names is gone here as well as paths, and unlike paths it is not filled in.
    EXPECT_FALSE(read<FileSelection::Leave>(R"({"kinds":[],"extensions":[]})").hasValue());
    // Paths count too: a Leave holding nothing but one path is not empty. The outer parentheses
    // keep the commas in the braces from splitting the macro's arguments.
    EXPECT_FALSE((FileSelection::Leave { {}, {}, {}, { QStringLiteral("/a") } }.isEmpty()));
}

TEST(FileSelection, PickReadsExactlyOneCaseName)
{
    struct Case {
        const char *json;
        std::optional<Pick> pick; // none: the reading fails
    };
    // A Pick is an object in which one key names the case and its value holds the count under _0;
    // all has no count. Unknown keys are passed over beside a case but cannot replace one, so note
    // alone fails. Names are matched by case as well, which leaves the Newest object without any
    // known case.
    const Case cases[] = {
        { R"({"all":{}})", Pick { Pick::All {} } },
        { R"({"newest":{"_0":3}})", Pick { Pick::Newest { 3 } } },
        { R"({"allButNewest":{"_0":1}})", Pick { Pick::AllButNewest { 1 } } },
        { R"({"smallest":{"_0":2},"note":"keys that are no case are passed over"})",
          Pick { Pick::Smallest { 2 } } },
        { R"({"newest":{"_0":2},"oldest":{"_0":2}})", std::nullopt },
        { R"({"note":1})", std::nullopt },
        { R"({})", std::nullopt },
        { R"({"newest":{}})", std::nullopt },
        { R"({"Newest":{"_0":2}})", std::nullopt },
    };
    for (const Case &c : cases) {
        const auto pick = read<Pick>(c.json);
        // Success is compared with expectation first. The values are compared only when both
        // exist, so a wrong outcome is reported without reading an empty optional.
        EXPECT_EQ(pick.hasValue(), c.pick.has_value()) << c.json;
        if (pick.hasValue() && c.pick) {
            EXPECT_TRUE(*pick == *c.pick) << c.json;
        }
    }
    const auto two = read<Pick>(R"({"newest":{"_0":2},"oldest":{"_0":2}})");
    ASSERT_FALSE(two.hasValue());
    EXPECT_EQ(two.error().message, QStringLiteral("Invalid number of keys found, expected one."));

    EXPECT_EQ(json::encode(Pick {}).valueOr(QByteArray()), QByteArray(R"({"all":{}})"));
    EXPECT_EQ(json::encode(Pick { Pick::Newest { 3 } }).valueOr(QByteArray()),
              QByteArray(R"({"newest":{"_0":3}})"));
    // The case and the count both take part in equality: 2 newest differs from 2 oldest, and from
    // 3 newest.
    EXPECT_FALSE(Pick { Pick::Newest { 2 } } == Pick { Pick::Oldest { 2 } });
    EXPECT_FALSE(Pick { Pick::Newest { 2 } } == Pick { Pick::Newest { 3 } });
    // Unequal values may share a hash in general. This pair has the same count, so differing
    // hashes show that the case is hashed too.
    EXPECT_NE(qHash(Pick { Pick::Newest { 2 } }), qHash(Pick { Pick::Oldest { 2 } }));
}

TEST(FileSelection, KindsAndDateFieldsMatchTheirTextsExactly)
{
    // Adding or removing a kind fails here until the number is changed as well.
    EXPECT_EQ(allCases<FileSelection::Kind>().size(), 13);
    EXPECT_EQ(fromString<FileSelection::Kind>(u"photo"), FileSelection::Kind::photo);
    EXPECT_EQ(fromString<FileSelection::Kind>(u"Photo"), std::nullopt);
    EXPECT_EQ(fromString<FileSelection::DateField>(u"touched"), FileSelection::DateField::touched);
    EXPECT_EQ(fromString<FileSelection::DateField>(u"modified"), std::nullopt);
    // One word is spoiled in an otherwise good text: an unknown kind in the list fails the whole
    // selection and is not skipped.
    QByteArray json = json::encode(fullSelection()).valueOr(QByteArray());
    json.replace("\"photo\"", "\"Photo\"");
    EXPECT_FALSE(json::decode<FileSelection>(json).hasValue());
}

TEST(SelectedFile, LastTouchedIsTheLatestPresentDate)
{
    SelectedFile file;
    EXPECT_EQ(file.lastTouched(), std::nullopt);
    file.opened = reference;
    EXPECT_EQ(file.lastTouched(), reference);
    // With opened at 0, changed at +60 and added at -60 seconds, the latest is +60; moving added
    // to +120 makes it the answer. The values decide, not a preference among the fields.
    file.changed = reference.addSecs(60);
    file.added = reference.addSecs(-60);
    EXPECT_EQ(file.lastTouched(), reference.addSecs(60));
    file.added = reference.addSecs(120);
    EXPECT_EQ(file.lastTouched(), reference.addSecs(120));
}

TEST(FilesSelected, MatchedDefaultsToTheNumberOfFilesAndRoundTrips)
{
    // The members are given by position, so this depends on their order in SelectedFile.
    SelectedFile file { QStringLiteral("/a.pdf"),
                        QStringLiteral("a.pdf"),
                        false,
                        12,
                        reference,
                        std::nullopt,
                        std::nullopt,
                        QStringLiteral("PDF document"),
                        QStringLiteral("12-ab34"),
                        std::nullopt };
    // Without a number, matched becomes the count of files, 3 here. A given number stands even
    // when fewer files are carried: 10 matched with 1 in the list.
    const FilesSelected three = FilesSelected::make({ file, file, file }, std::nullopt, true, 0);
    EXPECT_EQ(three.matched, 3);
    const FilesSelected picked = FilesSelected::make({ file }, 10, false, 2);
    EXPECT_EQ(picked.matched, 10);
    EXPECT_EQ(roundTrip(picked), picked);
    EXPECT_FALSE(json::encode(file).valueOr(QByteArray()).contains("excerpt"));
    // The dates, contents and excerpt are missing from this text too, but they are optional, so
    // kind is what makes it fail.
    EXPECT_FALSE(read<SelectedFile>(R"({"path":"/a","name":"a","isFolder":false,"bytes":1})").hasValue())
        << "kind is required";
}

TEST(FileSelection, EachRecordRequiresExactlyItsNonOptionalKeys)
{
    using testing::expectRequiredKeys;
    // The braces name the keys of the outer object that may be left out. Nested objects follow
    // their own rules: date lacks since and before here, and leave lacks paths.
    expectRequiredKeys<FileSelection>(
        R"({"places":["/p"],"deep":true,"kinds":["pdf"],"extensions":["pdf"],"names":["tax"],"exactNames":["a.pdf"],
            "mentions":["total"],"date":{"field":"touched","phrase":"this week"},"copiesOf":"a.pdf",
            "leave":{"kinds":[],"extensions":[],"names":[]},"pick":{"largest":{"_0":2}},"among":[],
            "withFolders":false})",
        { "date", "copiesOf" });
    expectRequiredKeys<FileSelection::DateLimit>(
        R"({"since":0,"before":86400,"field":"opened","phrase":"today"})", { "since", "before" });
    expectRequiredKeys<FileSelection::Leave>(
        R"({"kinds":["video"],"extensions":["mov"],"names":["x"],"paths":["/y"]})", { "paths" });
    expectRequiredKeys<SelectedFile>(
        R"({"path":"/a","name":"a","isFolder":false,"bytes":0,"changed":1,"added":2,"opened":3,"kind":"file",
            "contents":"0-e3b0","excerpt":"..."})",
        { "changed", "added", "opened", "contents", "excerpt" });
    expectRequiredKeys<FilesSelected>(R"({"files":[],"matched":0,"isComplete":true,"unread":0})", {});
}

} // namespace orvane
