#include "OrvaneTools/Wording/Arguments.h"

#include <gtest/gtest.h>
#include <stdexcept>

using namespace orvane;
using namespace orvane::tools;

namespace {

ToolSpec spec()
{
    ToolSpec s;
    s.name = QStringLiteral("list_folder");
    s.parameters = {
        ToolParameter { QStringLiteral("b"), QStringLiteral("The b value") },
        ToolParameter { QStringLiteral("a"), QStringLiteral("The a value") },
    };
    return s;
}

// The arguments of a call to a tool whose ToolSpec lists b and a and, after them, every other name
// the call uses, each with the phrase "The <name> value".
Arguments arguments(JSONValue::Object values)
{
    ToolSpec listing = spec();
    for (const auto &[name, value] : values)
        if (name != u"a" && name != u"b")
            listing.parameters.append(
                ToolParameter { name, QStringLiteral("The ") + name + QStringLiteral(" value") });
    auto made = Arguments::make(ToolCall { QStringLiteral("list_folder"), std::move(values) }, listing);
    EXPECT_TRUE(made.hasValue());
    if (!made)
        throw std::runtime_error("the test's call does not fit its spec");
    return *made;
}

// "name: The name value."
QString hint(const char *name)
{
    const QString n = QString::fromLatin1(name);
    return n + QStringLiteral(": The ") + n + QStringLiteral(" value.");
}

TEST(Arguments, RefusesOtherToolsAndUnlistedNames)
{
    auto other = Arguments::make(ToolCall { QStringLiteral("find_files"), {} }, spec());
    ASSERT_FALSE(other);
    EXPECT_EQ(other.error().message, QStringLiteral("This call is for find_files, not list_folder."));

    auto unlisted = Arguments::make(
        ToolCall { QStringLiteral("list_folder"), { { "zeta", 1 }, { "gamma", 2 } } }, spec());
    ASSERT_FALSE(unlisted);
    EXPECT_EQ(unlisted.error().kind, ToolFailure::Kind::invalid);
    EXPECT_EQ(unlisted.error().message,
              QStringLiteral("list_folder has no argument named \"gamma\". Its arguments are: b, a."));

    ToolSpec none = spec();
    none.parameters.clear();
    auto noArguments = Arguments::make(ToolCall { QStringLiteral("list_folder"), { { "x", 1 } } }, none);
    ASSERT_FALSE(noArguments);
    EXPECT_TRUE(noArguments.error().message.endsWith(u"It takes no arguments."));
}

TEST(Arguments, ReadsText)
{
    const Arguments args = arguments({
        { "padded", JSONValue(QStringLiteral("  word\n")) },
        { "blank", JSONValue(QStringLiteral("   ")) },
        { "whole", JSONValue(42) },
        { "negative", JSONValue(-7.0) },
        { "half", JSONValue(2.5) },
        { "huge", JSONValue(1e15) },
        { "one", JSONValue::array({ JSONValue(QStringLiteral(" x ")) }) },
        { "nested", JSONValue::array({ JSONValue::array({ JSONValue(QStringLiteral("x")) }) }) },
        { "two", JSONValue::array({ JSONValue("x"), JSONValue("y") }) },
        { "empty", JSONValue::array({}) },
        { "nullOnly", JSONValue::array({ JSONValue() }) },
        { "truth", JSONValue(true) },
    });
    EXPECT_EQ(*args.text("padded"), std::optional<QString>(QStringLiteral("word")));
    EXPECT_EQ(*args.text("blank"), std::nullopt);
    EXPECT_EQ(*args.text("absent"), std::nullopt);
    EXPECT_EQ(*args.text("whole"), std::optional<QString>(QStringLiteral("42")));
    EXPECT_EQ(*args.text("negative"), std::optional<QString>(QStringLiteral("-7")));
    EXPECT_EQ(*args.text("one"), std::optional<QString>(QStringLiteral("x")));
    EXPECT_EQ(*args.text("nullOnly"), std::nullopt);
    for (const char *bad : { "half", "huge", "nested", "two", "empty", "truth" }) {
        const auto read = args.text(QString::fromLatin1(bad));
        ASSERT_FALSE(read) << bad;
        EXPECT_EQ(read.error().message,
                  QStringLiteral("list_folder: ") + QString::fromLatin1(bad)
                      + QStringLiteral(" must be one piece of text. ") + hint(bad));
    }
    const auto hinted = arguments({ { "a", JSONValue(true) } }).text(QStringLiteral("a"));
    EXPECT_EQ(hinted.error().message,
              QStringLiteral("list_folder: a must be one piece of text. a: The a value."));
}

TEST(Arguments, ReadsNumbersAndFlags)
{
    const Arguments args = arguments({
        { "text", JSONValue(QStringLiteral(" 12.5 ")) },
        { "exp", JSONValue(QStringLiteral("1e3")) },
        { "blank", JSONValue(QStringLiteral(" ")) },
        { "letters", JSONValue(QStringLiteral("ten")) },
        { "grouped", JSONValue(QStringLiteral("1,000")) },
        { "inf", JSONValue(QStringLiteral("inf")) },
        { "array", JSONValue::array({ JSONValue(3) }) },
        { "yes", JSONValue(QStringLiteral("Yes")) },
        { "no", JSONValue(QStringLiteral("  NO ")) },
        { "one", JSONValue(1) },
        { "maybe", JSONValue(QStringLiteral("maybe")) },
        { "bool", JSONValue(false) },
    });
    EXPECT_EQ(*args.number("text"), std::optional<double>(12.5));
    EXPECT_EQ(*args.number("exp"), std::optional<double>(1000));
    EXPECT_EQ(*args.number("blank"), std::nullopt);
    for (const char *bad : { "letters", "grouped", "inf", "array", "bool" })
        EXPECT_FALSE(args.number(QString::fromLatin1(bad))) << bad;
    EXPECT_EQ(args.number("letters").error().message,
              QStringLiteral("list_folder: letters must be a number. ") + hint("letters"));
    // A name no parameter lists gets no hint.
    EXPECT_EQ(args.number("unlisted").hasValue(), true);
    EXPECT_EQ(args.missing(QStringLiteral("unlisted")).message,
              QStringLiteral("list_folder needs unlisted. "));

    EXPECT_EQ(*args.flag("yes"), std::optional<bool>(true));
    EXPECT_EQ(*args.flag("no"), std::optional<bool>(false));
    EXPECT_EQ(*args.flag("bool"), std::optional<bool>(false));
    EXPECT_EQ(*args.flag("blank"), std::nullopt);
    EXPECT_FALSE(args.flag("one"));
    EXPECT_EQ(args.flag("maybe").error().message,
              QStringLiteral("list_folder: maybe must be true or false. ") + hint("maybe"));
}

TEST(Arguments, ReadsTextLists)
{
    const Arguments args = arguments({
        { "single", JSONValue(QStringLiteral(" x ")) },
        { "list", JSONValue::array({ JSONValue(" a "), JSONValue(""), JSONValue("b") }) },
        { "mixed", JSONValue::array({ JSONValue("a"), JSONValue(1) }) },
        { "empty", JSONValue::array({}) },
        { "number", JSONValue(3) },
        { "a", JSONValue() },
    });
    EXPECT_EQ(*args.textList("single"), QStringList { "x" });
    EXPECT_EQ(*args.textList("list"), (QStringList { "a", "b" }));
    EXPECT_EQ(args.textList("mixed").error().message,
              QStringLiteral("list_folder: every entry of mixed must be text. ") + hint("mixed"));
    EXPECT_EQ(args.textList("number").error().message,
              QStringLiteral("list_folder: every entry of number must be text. ") + hint("number"));
    EXPECT_EQ(args.textList("empty").error().message,
              QStringLiteral("list_folder needs empty. ") + hint("empty"));
    EXPECT_EQ(args.textList("a").error().message, QStringLiteral("list_folder needs a. a: The a value."));
}

} // namespace
