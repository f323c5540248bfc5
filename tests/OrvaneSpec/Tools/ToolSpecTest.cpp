#include "OrvaneSpec/Tools/ToolSpec.h"

#include "OrvaneSpec/Json/Coding.h"
#include "OrvaneSpec/Tools/ToolCall.h"
#include "tests/Support/QtPrinting.h"

#include <gtest/gtest.h>

using namespace orvane;

namespace {
ToolSpec spec(std::optional<QString> title, const char *phrase)
{
    return ToolSpec("list_running_apps", "apps", QString::fromUtf8(phrase), std::move(title), {},
                    { Effect::reads }, RiskTier::read, Provenance::personal, false, {}, {}, {}, std::nullopt);
}
} // namespace

TEST(ToolSpec, TitleIsKeptOrMadeFromThePhrase)
{
    EXPECT_EQ(spec(QStringLiteral("See which apps are open"), "Anything. Else.").title,
              QStringLiteral("See which apps are open"));
    const struct {
        const char *phrase;
        const char *title;
    } cases[] = {
        { "List the apps that are open right now.", "List the apps that are open right now" },
        { "  Move files. Keep their names.  ", "Move files" },
        { "Find files. Then open them", "Find files" },
        { "Wait..", "Wait." }, // only one final full stop goes
        { "Version 1.5 is here", "Version 1.5 is here" }, // a dot without a space does not cut
        { "\n Trash it.\t", "Trash it" },
        { "", "" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(spec(std::nullopt, c.phrase).title, QString::fromUtf8(c.title)) << c.phrase;
}

TEST(ToolSpec, EqualityAndHashingSeeEveryField)
{
    const ToolSpec base = spec(std::nullopt, "List apps.");
    QList<ToolSpec> others(5, base);
    others[0].effects.insert(Effect::controls);
    others[1].tier = RiskTier::reversibleWrite;
    others[2].source = WebSource::openWeb;
    others[3].parameters.append(ToolParameter { "name", "The app's name", ParameterRole::app });
    others[4].output = Provenance::web;
    for (const ToolSpec &other : others) {
        EXPECT_NE(base, other);
        EXPECT_NE(qHash(base), qHash(other));
    }
    ToolSpec reordered = base;
    reordered.effects = { Effect::controls, Effect::reads };
    ToolSpec same = others[0];
    EXPECT_EQ(reordered, same); // a set of effects has no order
    EXPECT_EQ(qHash(reordered), qHash(same));
}

TEST(ToolCall, JsonFormAndRequiredKeys)
{
    const ToolCall call {
        "find_files",
        { { "words", JSONValue("tax 2024") }, { "limit", JSONValue(20) }, { "deep", JSONValue(true) } }
    };
    const QByteArray text = json::encode(call).value();
    EXPECT_EQ(text,
              QByteArray(R"({"arguments":{"deep":true,"limit":20,"words":"tax 2024"},"tool":"find_files"})"));
    EXPECT_EQ(json::decode<ToolCall>(text).value(), call);

    const auto empty = json::decode<ToolCall>(R"({"tool":"list_running_apps","arguments":{}})");
    ASSERT_TRUE(empty.hasValue());
    EXPECT_TRUE(empty->arguments.empty());
    for (const char *bad :
         { R"({"tool":"list_running_apps"})", R"({"arguments":{}})", R"({"tool":"x","arguments":[]})" })
        EXPECT_FALSE(json::decode<ToolCall>(bad).hasValue()) << bad;
}

TEST(ToolCall, ArgumentsCompareAsAMap)
{
    const auto a = json::decode<ToolCall>(R"({"tool":"t","arguments":{"a":1,"b":[1,2]}})");
    const auto b = json::decode<ToolCall>(R"({"arguments":{"b":[1,2],"a":1.0},"tool":"t"})");
    ASSERT_TRUE(a.hasValue() && b.hasValue());
    EXPECT_EQ(*a, *b);
    EXPECT_EQ(qHash(*a), qHash(*b));
    const auto c = json::decode<ToolCall>(R"({"tool":"t","arguments":{"a":1,"b":[2,1]}})");
    EXPECT_NE(*a, c.value());
}

TEST(Enumerations, TextsOfEffectsAndRoles)
{
    EXPECT_EQ(allCases<Effect>().size(), 6);
    EXPECT_EQ(toString(Effect::network), QStringLiteral("network"));
    EXPECT_EQ(allCases<ParameterRole>().size(), 15);
    EXPECT_EQ(fromString<ParameterRole>(u"existingFolder"), ParameterRole::existingFolder);
    EXPECT_FALSE(fromString<ParameterRole>(u"folder"));
}

namespace {
ToolSpec matcher(RiskTier tier, QStringList cues, QStringList subjects = {}, QStringList exclusions = {})
{
    return ToolSpec("t", "d", "Do it.", std::nullopt, {}, {}, tier, Provenance::derived, false,
                    std::move(cues), std::move(subjects), std::move(exclusions), std::nullopt);
}
} // namespace

TEST(ToolSpec, MatchingARequest)
{
    const struct {
        ToolSpec spec;
        const char *request;
        bool matches;
    } cases[] = {
        // Reading: any occurrence of a cue counts.
        { matcher(RiskTier::read, { "open" }), "do not open it", true },
        { matcher(RiskTier::read, { "open" }), "could you open it?", true },
        // Anything else must be asked for: not under a negation, not in a question.
        { matcher(RiskTier::reversibleWrite, { "open" }), "do not open it", false },
        { matcher(RiskTier::reversibleWrite, { "open" }), "will it open?", false },
        { matcher(RiskTier::reversibleWrite, { "open" }), "open it", true },
        { matcher(RiskTier::reversibleWrite, { "renam*" }), "renaming these, please", true },
        // Exclusions count only outside the subjects' words.
        { matcher(RiskTier::destructive, { "trash" }, { "old files" }, { "files" }), "trash the old files",
          true },
        { matcher(RiskTier::destructive, { "trash" }, { "old files" }, { "files" }), "trash files", false },
        { matcher(RiskTier::destructive, { "trash" }, { "old files" }, { "files" }),
          "trash the old files and other files", false },
        { matcher(RiskTier::destructive, { "trash" }, {}, { "files" }), "trash files", false },
        { matcher(RiskTier::destructive, { "trash" }, { "old files" }), "trash it", false },
        // No cues: every request, even one holding an exclusion.
        { matcher(RiskTier::outward, {}, { "mail" }, { "files" }), "send the files", true },
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.spec.matches(QString::fromUtf8(c.request)), c.matches) << c.request;
}
