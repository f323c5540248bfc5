/*
 * Checks the JSON coding layer in both directions, using small types made for the purpose: two
 * records, enumerations written by name and by number, and a tagged union. Specialisations of
 * Coder in orvane::json tie these types to their JSON form, and json::encode and json::decode work
 * from them. The tests reach those through compact() and readFailure() or call them directly. They
 * compare whole texts and whole error sentences, so key order, spacing and wording are part of
 * what is pinned.
 */
#include "OrvaneSpec/Json/Coding.h"

#include "OrvaneCore/Hashing.h"

#include <clocale>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace sample {

// Written by case name, which also appears in error sentences, so renaming a case changes the
// stored text.
ORVANE_ENUM(Kind, images, videos, music)
ORVANE_ENUM(Tier, open, review, confirm) // written by number

struct Item {
    // Tests build this with positional values, as in Item { "/a", Kind::music, 3 }, so path, kind
    // and size have to stay the first three fields.
    QString path;
    Kind kind = Kind::images;
    qint64 size = 0;
    std::optional<QDateTime> modified;
    std::optional<int> rating;
    bool isPartial = false;
    QList<QString> sources;
    // Round trips rely on this comparing every field; the default form also takes in fields added
    // later.
    bool operator==(const Item &) const = default;
};

struct Entry {
    QDateTime at;
    Tier tier = Tier::open;
    orvane::JSONValue payload;
    QMap<QString, qint64> counts;
    bool operator==(const Entry &) const = default;
};

// A tagged union: a case with labelled values, one with a single unlabelled value, one with none.
struct Moved {
    // The key that stands for this case in the JSON object. It is what a reader uses to pick the
    // alternative of the variant.
    static constexpr const char *caseName = "moved";
    QString from;
    QString to;
    bool operator==(const Moved &) const = default;
};
struct Removed {
    static constexpr const char *caseName = "removed";
    QString path;
    bool operator==(const Removed &) const = default;
};
struct Nothing {
    static constexpr const char *caseName = "nothing";
    bool operator==(const Nothing &) const = default;
};
using Step = std::variant<Moved, Removed, Nothing>;

// The same cases, but a reader that skips keys that are no case name.
struct Lenient {
    // The union sits in a record because the lenient rule is chosen for a field; a Step read by
    // itself stays strict.
    Step step;
    bool operator==(const Lenient &) const = default;
};

} // namespace sample

namespace orvane::json {
using namespace sample;

// Pairs each key with a member; a Coder specialisation has to be declared before anything makes
// the compiler use it for that type. The order here is not the order of the output, where keys are
// sorted. Fields with orDefault() may be missing when read but are still written, as
// "isPartial":false shows. Since2001 selects the form of the date, here seconds as a number.
template <> struct Coder<Item> : RecordCoder<Item> {
    static auto fields()
    {
        return std::tuple {
            field("path", &Item::path),
            field("kind", &Item::kind),
            field("size", &Item::size),
            field<Since2001>("modified", &Item::modified),
            field("rating", &Item::rating),
            field("isPartial", &Item::isPartial).orDefault(false),
            field("sources", &Item::sources).orDefault({}),
        };
    }
};

// Puts the position of the case in the text: Tier::confirm, the third, becomes 2. Reordering the
// cases would change what existing text means.
template <> struct Coder<Tier> : EnumAsNumber<Tier> {
};

template <> struct Coder<Entry> : RecordCoder<Entry> {
    static auto fields()
    {
        return std::tuple {
            field<Iso8601Millis>("at", &Entry::at),
            field("tier", &Entry::tier),
            field("payload", &Entry::payload),
            field("counts", &Entry::counts),
        };
    }
};

template <> struct Coder<Moved> : RecordCoder<Moved> {
    static auto fields() { return std::tuple { field("from", &Moved::from), field("to", &Moved::to) }; }
};
template <> struct Coder<Removed> : RecordCoder<Removed> {
    // The value has no label in this union case, so its key is its position, "_0".
    static auto fields() { return std::tuple { field("_0", &Removed::path) }; }
};

// A coder under its own name, and not a specialisation for Step, so both key rules can exist for
// the same variant.
struct LenientStep : UnionCoder<Step, UnionKeys::ignoreUnknown> { };
template <> struct Coder<Lenient> : RecordCoder<Lenient> {
    static auto fields() { return std::tuple { field<LenientStep>("step", &Lenient::step) }; }
};

} // namespace orvane::json

using namespace sample;
namespace json = orvane::json;

namespace {

// A failed write is reported here with its error sentence, and the empty result then makes the
// caller's comparison fail as well, without reading a value that is not there.
QByteArray compact(const auto &value)
{
    auto bytes = json::encode(value);
    EXPECT_TRUE(bytes.hasValue()) << (bytes.hasValue() ? "" : qPrintable(bytes.error().sentence()));
    return bytes.hasValue() ? *bytes : QByteArray();
}

// For text that has to be refused. An unexpected success is reported here and gives an empty
// sentence, which matches none of the expected ones. T cannot be deduced from the text, so callers
// name it.
template <typename T> QString readFailure(const char *text)
{
    auto value = json::decode<T>(QByteArray(text));
    EXPECT_FALSE(value.hasValue()) << text;
    return value.hasValue() ? QString() : value.error().sentence();
}

// Fixed to UTC, so that the expected offsets do not depend on the time zone of the machine.
const QDateTime referenceDate = QDateTime(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC);

} // namespace

TEST(Coding, LocaleOfTheProcessDoesNotChangeNumbers)
{
    if (qEnvironmentVariable("ORVANE_EXPECT_LOCALE") == QLatin1String("de_DE")) {
        ASSERT_STREQ(std::localeconv()->decimal_point, ",") << "the German locale is not in effect";
    }
    Item item { QStringLiteral("/a"), Kind::music, 3 };
    // 1500 ms has to be written as 1.5. With a decimal comma it would become 1,5, which is not one
    // JSON number; a reader bound to that locale could stop at the point and return 1.
    item.modified = referenceDate.addMSecs(1500);
    EXPECT_EQ(
        compact(item),
        QByteArray(R"({"isPartial":false,"kind":"music","modified":1.5,"path":"/a","size":3,"sources":[]})"));
    EXPECT_EQ(json::decode<Item>(R"({"path":"/a","kind":"music","size":3,"modified":1.5})")->modified,
              referenceDate.addMSecs(1500));
}

TEST(Coding, RecordRoundTripsWithAbsentOptionalsLeftOut)
{
    Item item { QStringLiteral("/Users/me/a.jpg"), Kind::videos, 9007199254740993LL }; // 2^53 + 1
    item.sources = { QStringLiteral("github") };
    const QByteArray text = compact(item);
    EXPECT_FALSE(text.contains("modified"));
    EXPECT_FALSE(text.contains("rating"));
    // Would end in 2 had the size passed through a double, so whole numbers need their own path
    // through the writer.
    EXPECT_TRUE(text.contains("9007199254740993")) << text.constData();
    EXPECT_EQ(json::decode<Item>(text).value(), item);
}

TEST(Coding, MissingOrNullReadsAsAbsentOrDefault)
{
    // Covers both ways of having no value: rating is null, while modified, isPartial and sources
    // have no key at all.
    const auto item = json::decode<Item>(R"({"path":"/a","kind":"images","size":1,"rating":null})");
    ASSERT_TRUE(item.hasValue());
    EXPECT_FALSE(item->rating);
    EXPECT_FALSE(item->modified);
    EXPECT_FALSE(item->isPartial);
    EXPECT_TRUE(item->sources.isEmpty());
}

TEST(Coding, BadInputFailsTheWholeReadWithItsPlace)
{
    // The place in a sentence is the path to the bad value, with list positions from 0, so
    // sources[1] is the second source. A missing key is reported at the record that lacks it,
    // which at the top level has no place to name. Nothing is converted to fit: "1" is not taken
    // as a number, and 1.5 is not cut to 1.
    const struct {
        const char *text;
        const char *sentence;
    } cases[] = {
        { R"({"kind":"images","size":1})",
          "The data could not be read: No value for the required key \"path\"." },
        { R"({"path":"/a","kind":"photos","size":1})",
          "The data could not be read at kind: \"photos\" is not a case of Kind." },
        { R"({"path":"/a","kind":"images","size":"1"})",
          "The data could not be read at size: Expected a whole number but found a string." },
        { R"({"path":"/a","kind":"images","size":1.5})",
          "The data could not be read at size: Expected a whole number but found 1.5." },
        { R"({"path":"/a","kind":"images","size":1,"sources":["x",2]})",
          "The data could not be read at sources[1]: Expected a string but found a number." },
        { R"([1])", "The data could not be read: Expected an object but found a list." },
        { R"({"path":)", nullptr },
    };
    for (const auto &c : cases) {
        const QString sentence = readFailure<Item>(c.text);
        // Without an expected sentence the text is malformed JSON, and just the start is compared,
        // leaving the rest of the wording open.
        if (c.sentence)
            EXPECT_EQ(sentence, QString::fromUtf8(c.sentence)) << c.text;
        else
            EXPECT_TRUE(
                sentence.startsWith(QStringLiteral("The data could not be read: The text is not valid JSON")))
                << qPrintable(sentence);
    }
}

TEST(Coding, ListsOfRecordsReportTheBadElement)
{
    // The first element is good, yet the whole list fails: a caller gets no partial result.
    const QString sentence
        = readFailure<QList<Item>>(R"([{"path":"/a","kind":"images","size":1},{"path":"/b","size":2}])");
    EXPECT_EQ(sentence,
              QStringLiteral("The data could not be read at [1]: No value for the required key \"kind\"."));
}

TEST(Coding, EnumerationByNumberDatesInIsoFormAndBareValues)
{
    Entry entry;
    // The 7 milliseconds have to appear as .007, padded to three digits.
    entry.at = QDateTime(QDate(2026, 12, 16), QTime(20, 48, 6, 7), Qt::UTC);
    entry.tier = Tier::confirm;
    entry.payload
        = orvane::JSONValue::fromPairs({ { "n", 1 }, { "list", orvane::JSONValue::array({ true, "x" }) } });
    // Entered with "b" first, but written with "a" first. The largest 64-bit number must keep all
    // its digits, which a double could not hold.
    entry.counts
        = { { QStringLiteral("b"), 2 }, { QStringLiteral("a"), std::numeric_limits<qint64>::max() } };
    const QByteArray text = compact(entry);
    EXPECT_EQ(text,
              QByteArray(R"({"at":"2026-12-16T20:48:06.007Z","counts":{"a":9223372036854775807,"b":2},)"
                         R"("payload":{"list":[true,"x"],"n":1},"tier":2})"));
    const auto back = json::decode<Entry>(text);
    ASSERT_TRUE(back.hasValue()) << qPrintable(back.error().sentence());
    EXPECT_EQ(*back, entry);
    // Tier has the numbers 0 to 2, so 7 must be refused and not cast to a value outside the
    // enumeration.
    EXPECT_EQ(readFailure<Entry>(R"({"at":"2026-12-16T20:48:06.007Z","tier":7,"payload":1,"counts":{}})"),
              QStringLiteral("The data could not be read at tier: 7 is not a case of Tier."));
    EXPECT_EQ(
        readFailure<Entry>(R"({"at":"yesterday","tier":0,"payload":1,"counts":{}})"),
        QStringLiteral("The data could not be read at at: \"yesterday\" is not a date in ISO 8601 form."));
}

TEST(Coding, IdentifiersReadBackAsWrittenNilIncluded)
{
    const QUuid some = QUuid::fromString(QStringLiteral("E621E1F8-C36C-495A-93FC-0C247A3E6E5F"));
    // The nil identifier is a value like the others here and must not be read as an error.
    // QUuid::fromString also returns nil for bad text, so a reader cannot tell failure from that
    // result alone.
    for (const QUuid &id : { some, QUuid() }) {
        const QByteArray text = compact(QList<QUuid> { id });
        const auto back = json::decode<QList<QUuid>>(text);
        ASSERT_TRUE(back.hasValue()) << text.constData() << ": " << qPrintable(back.error().sentence());
        EXPECT_EQ(*back, QList<QUuid> { id }) << text.constData();
    }
    EXPECT_EQ(compact(QList<QUuid> { QUuid() }), QByteArray(R"(["00000000-0000-0000-0000-000000000000"])"));
    const auto lower = json::decode<QUuid>(QByteArray(R"("e621e1f8-c36c-495a-93fc-0c247a3e6e5f")"));
    ASSERT_TRUE(lower.hasValue());
    EXPECT_EQ(*lower, some);
    // The accepted form is strict: braces, missing hyphens, a letter beyond F and other text are
    // refused, although QUuid::fromString itself takes braces.
    for (const char *text :
         { R"("{E621E1F8-C36C-495A-93FC-0C247A3E6E5F}")", R"("E621E1F8C36C495A93FC0C247A3E6E5F")",
           R"("00000000-0000-0000-0000-00000000000G")", R"("")", R"("not-an-identifier-at-all-000000000")" })
        EXPECT_TRUE(readFailure<QUuid>(text).endsWith(QStringLiteral("is not an identifier."))) << text;
}

TEST(Coding, TaggedUnionForms)
{
    // The case name is the one key, and its value is an object of the fields. A case without
    // fields still gets an empty object, so the reader meets the same shape throughout.
    const struct {
        Step step;
        const char *text;
    } cases[] = {
        { Moved { QStringLiteral("/a"), QStringLiteral("/b") }, R"({"moved":{"from":"/a","to":"/b"}})" },
        { Removed { QStringLiteral("/a") }, R"({"removed":{"_0":"/a"}})" },
        { Nothing {}, R"({"nothing":{}})" },
    };
    for (const auto &c : cases) {
        EXPECT_EQ(compact(c.step), QByteArray(c.text));
        EXPECT_EQ(json::decode<Step>(QByteArray(c.text)).value(), c.step) << c.text;
    }
}

TEST(Coding, TaggedUnionKeyRules)
{
    // No key and two keys give the same sentence. The second text holds a valid case beside an
    // extra key, which the strict form does not overlook.
    const QString oneKey
        = QStringLiteral("The data could not be read: Invalid number of keys found, expected one.");
    EXPECT_EQ(readFailure<Step>(R"({})"), oneKey);
    EXPECT_EQ(readFailure<Step>(R"({"nothing":{},"note":1})"), oneKey);
    EXPECT_EQ(readFailure<Step>(R"({"copied":{}})"),
              QStringLiteral("The data could not be read: \"copied\" is not a known case."));
    EXPECT_EQ(readFailure<Step>(R"({"moved":{"from":"/a"}})"),
              QStringLiteral("The data could not be read at moved: No value for the required key \"to\"."));

    // A lenient union skips keys that are no case name.
    const auto lenient = json::decode<Lenient>(R"({"step":{"note":1,"removed":{"_0":"/x"}}})");
    ASSERT_TRUE(lenient.hasValue());
    EXPECT_EQ(lenient->step, Step(Removed { QStringLiteral("/x") }));
    // Skipping "note" leaves no case to choose, so even the lenient reader fails here.
    EXPECT_FALSE(json::decode<Lenient>(R"({"step":{"note":1}})").hasValue());
}

TEST(Coding, WritingRefusesNumbersWithoutJsonForm)
{
    // The good first number does not rescue the list; the write fails with the position of the bad
    // one and gives no text.
    auto bytes = json::encode(QList<double> { 1.0, std::numeric_limits<double>::infinity() });
    ASSERT_FALSE(bytes.hasValue());
    EXPECT_EQ(bytes.error().sentence(),
              QStringLiteral("The data could not be written at [1]: The number inf has no JSON form."));
}

TEST(Coding, PrettyOutputSortsKeysAndIndents)
{
    // Four spaces for each level, a line end after the last brace, and an empty list spread over
    // two lines. The unset optionals are left out here too.
    const auto bytes = json::encode(Item { QStringLiteral("/a"), Kind::music, 3 }, json::Layout::pretty);
    ASSERT_TRUE(bytes.hasValue());
    EXPECT_EQ(*bytes,
              QByteArray("{\n    \"isPartial\": false,\n    \"kind\": \"music\",\n    \"path\": \"/a\",\n"
                         "    \"size\": 3,\n    \"sources\": [\n    ]\n}\n"));
}

TEST(Coding, HashingFollowsEquality)
{
    Item a { QStringLiteral("/a"), Kind::music, 3 };
    Item b = a;
    EXPECT_EQ(orvane::hashFields(0, a.path, a.kind, a.size, a.modified, a.sources),
              orvane::hashFields(0, b.path, b.kind, b.size, b.modified, b.sources));
    b.modified = referenceDate;
    // Equal fields must hash alike, but different fields may collide in general; this checks that
    // setting the date changes the result for this pair.
    EXPECT_NE(orvane::hashFields(0, a.path, a.kind, a.size, a.modified, a.sources),
              orvane::hashFields(0, b.path, b.kind, b.size, b.modified, b.sources));
    EXPECT_EQ(orvane::hashValue(0.0), orvane::hashValue(-0.0));
}
