/*
 * Sends property lists through the XML and binary writers and back through one reader, and expects
 * equal values at the end. The reader is given either form through the same call and has to tell
 * them apart by the bytes. Input that cannot be read or written in full has to give an empty
 * optional, not a partial result. The binary tests share everyKind(), which builds a fresh list on
 * each call, so a test may add to its copy without touching another's.
 */
#include "Platform/PropertyList.h"

#include "tests/Support/BinaryPlist.h"

#include <gtest/gtest.h>
#include <limits>

namespace orvane::platform {
namespace {

// Holds a string, a date and an integer, so that the typed accessors can be asked for the right
// kind and for a wrong one.
const QByteArray infoXml = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
	<key>CFBundleIdentifier</key>
	<string>com.example.Tool</string>
	<key>LastAccessedDate</key>
	<date>2024-03-05T14:04:00Z</date>
	<key>CFBundleVersion</key>
	<integer>12</integer>
</dict>
</plist>
)";

TEST(PropertyList, ReadsTheXmlAndTheBinaryFormAlike)
{
    const QByteArray binary = testing::binaryPlistOf(infoXml);
    // Without this check the loop could read XML twice and still pass.
    ASSERT_TRUE(binary.startsWith("bplist00"));
    for (const QByteArray &bytes : { infoXml, binary }) {
        const std::optional<PlistValue> root = readPropertyList(bytes);
        ASSERT_TRUE(root.has_value());
        EXPECT_EQ(root->kind, PlistValue::Kind::dictionary);
        EXPECT_EQ(root->stringAt(QStringLiteral("CFBundleIdentifier")), QStringLiteral("com.example.Tool"));
        EXPECT_EQ(root->stringAt(QStringLiteral("CFBundleVersion")), std::nullopt)
            << "an integer is no string";
        EXPECT_EQ(root->dateAt(QStringLiteral("LastAccessedDate")),
                  QDateTime(QDate(2024, 3, 5), QTime(14, 4), Qt::UTC));
        EXPECT_EQ(root->dateAt(QStringLiteral("CFBundleIdentifier")), std::nullopt);
    }
    // A binary list ends in a 32-byte trailer that leads to its objects. The first half still
    // starts with the right magic but has lost that trailer.
    EXPECT_EQ(readPropertyList(binary.left(binary.size() / 2)), std::nullopt) << "a cut binary list";
    // These 19 bytes have the magic but are shorter than the trailer alone.
    EXPECT_EQ(readPropertyList("bplist00 not really"), std::nullopt);
}

TEST(PropertyList, WritesEveryTextItCanCarryAsItIsAndRefusesTheRest)
{
    PlistValue root;
    root.kind = PlistValue::Kind::dictionary;
    // An XML parser turns a literal CR or CR LF into a single LF. The key and the value come back
    // equal only if each CR is written as a character reference.
    root.put(QStringLiteral("line\rend"), PlistValue::string(QStringLiteral("a\r\nb\rc\t")));
    const std::optional<QByteArray> written = writePropertyList(root);
    ASSERT_TRUE(written.has_value());
    EXPECT_EQ(readPropertyList(*written), root);

    // Escape, bell and a lone low surrogate: XML 1.0 has no way to carry them, not even as
    // character references.
    for (const QString &refused : { QStringLiteral("a\x1b"), QStringLiteral("\a"), QString(QChar(0xDC00)) }) {
        PlistValue withKey = root;
        withKey.put(refused, PlistValue::boolean(true));
        EXPECT_EQ(writePropertyList(withKey), std::nullopt);
        // A fresh copy holds the bad text as a nested value only, so this refusal cannot come from
        // the key tried above.
        PlistValue inArray = root;
        inArray.put(QStringLiteral("list"), PlistValue::array({ PlistValue::string(refused) }));
        EXPECT_EQ(writePropertyList(inArray), std::nullopt);
    }
}

// Every kind of value, with numbers and moments that a lossy or locale-bound text would change.
PlistValue everyKind()
{
    PlistValue root = PlistValue::dictionary();
    root.put(QStringLiteral("name"), PlistValue::string(QStringLiteral("Grüße")));
    root.put(QStringLiteral("on"), PlistValue::boolean(true));
    root.put(QStringLiteral("count"), PlistValue::integer(-42));
    // 9223372036854775807 lies beyond 2^53, so a detour through a double would change it.
    root.put(QStringLiteral("large"), PlistValue::integer(std::numeric_limits<qint64>::max()));
    // The sum is not the double nearest to 0.3; it takes 17 significant digits to come back the
    // same.
    root.put(QStringLiteral("share"), PlistValue::real(0.1 + 0.2));
    root.put(QStringLiteral("tiny"), PlistValue::real(1.5e-300));
    root.put(QStringLiteral("at"),
             PlistValue::date(QDateTime(QDate(2024, 3, 5), QTime(14, 4, 0, 250), Qt::UTC)));
    // Binary dates are seconds from the start of 2001 in a double, so this one is negative:
    // -31751999.995. That fraction has no exact double, so the milliseconds need rounding, not
    // cutting off.
    root.put(QStringLiteral("before"),
             PlistValue::date(QDateTime(QDate(1999, 12, 30), QTime(12, 0, 0, 5), Qt::UTC)));
    PlistValue data;
    data.kind = PlistValue::Kind::data;
    // Data is kept as Base64 text, here "AAH/". The length 3 is given because the first byte is
    // zero and would end a C string at once.
    data.text = QString::fromLatin1(QByteArray("\x00\x01\xff", 3).toBase64());
    root.put(QStringLiteral("bytes"), data);
    root.put(QStringLiteral("list"), PlistValue::array({ PlistValue::real(2.5), PlistValue::dictionary() }));
    return root;
}

TEST(PropertyList, TheBinaryFormKeepsNumbersAndMomentsExactly)
{
    const PlistValue root = everyKind();
    const std::optional<QByteArray> binary = writeBinaryPropertyList(root);
    ASSERT_TRUE(binary.has_value());
    ASSERT_TRUE(binary->startsWith("bplist00"));
    const std::optional<PlistValue> back = readPropertyList(*binary);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, root);
    EXPECT_EQ(back->find(QStringLiteral("share"))->number(), 0.1 + 0.2);
    EXPECT_EQ(back->find(QStringLiteral("share"))->text, QStringLiteral("0.30000000000000004"))
        << "the decimal point, whatever the locale";
    EXPECT_EQ(back->find(QStringLiteral("count"))->wholeNumber(), -42);
    EXPECT_EQ(back->dateAt(QStringLiteral("before")),
              QDateTime(QDate(1999, 12, 30), QTime(12, 0, 0, 5), Qt::UTC));
}

TEST(PropertyList, ValuesWhoseTextIsNoNumberOrMomentAreNotWrittenAsBinary)
{
    // Each text fails for its own kind: a fraction or nothing for an integer, a decimal comma for
    // a real, and 20 digits that overflow 64 bits.
    const struct {
        PlistValue::Kind kind;
        const char *text;
    } cases[] = {
        { PlistValue::Kind::integer, "12.5" },   { PlistValue::Kind::integer, "" },
        { PlistValue::Kind::real, "1,5" },       { PlistValue::Kind::real, "ten" },
        { PlistValue::Kind::date, "yesterday" }, { PlistValue::Kind::integer, "99999999999999999999" },
    };
    for (const auto &c : cases) {
        PlistValue odd;
        odd.kind = c.kind;
        odd.text = QString::fromLatin1(c.text);
        PlistValue root = everyKind();
        // The rest of the list can be written, as the test before shows, so one bad value inside
        // an array has to refuse the whole list.
        root.put(QStringLiteral("odd"), PlistValue::array({ odd }));
        EXPECT_EQ(writeBinaryPropertyList(root), std::nullopt) << c.text;
        EXPECT_EQ(odd.number(), std::nullopt) << c.text;
    }
}

} // namespace
} // namespace orvane::platform
