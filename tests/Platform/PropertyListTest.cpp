#include "Platform/PropertyList.h"

#include "../Support/BinaryPlist.h"

#include <gtest/gtest.h>

namespace orvane::platform {
namespace {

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
    EXPECT_EQ(readPropertyList(binary.left(binary.size() / 2)), std::nullopt) << "a cut binary list";
    EXPECT_EQ(readPropertyList("bplist00 not really"), std::nullopt);
}

TEST(PropertyList, WritesEveryTextItCanCarryAsItIsAndRefusesTheRest)
{
    PlistValue root;
    root.kind = PlistValue::Kind::dictionary;
    root.put(QStringLiteral("line\rend"), PlistValue::string(QStringLiteral("a\r\nb\rc\t")));
    const std::optional<QByteArray> written = writePropertyList(root);
    ASSERT_TRUE(written.has_value());
    EXPECT_EQ(readPropertyList(*written), root);

    for (const QString &refused : { QStringLiteral("a\x1b"), QStringLiteral("\a"), QString(QChar(0xDC00)) }) {
        PlistValue withKey = root;
        withKey.put(refused, PlistValue::boolean(true));
        EXPECT_EQ(writePropertyList(withKey), std::nullopt);
        PlistValue inArray = root;
        inArray.put(QStringLiteral("list"), PlistValue::array({ PlistValue::string(refused) }));
        EXPECT_EQ(writePropertyList(inArray), std::nullopt);
    }
}

} // namespace
} // namespace orvane::platform
