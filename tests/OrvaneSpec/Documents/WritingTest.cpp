// Spelling and units from the region and its measurement system, the instruction text, and the JSON form.
#include "OrvaneSpec/Documents/Writing.h"

#include "OrvaneSpec/Json/Coding.h"
#include "tests/Support/GoldenForm.h"

#include <gtest/gtest.h>

using namespace orvane;

namespace {

TEST(Writing, FollowsRegionAndMeasurementSystem)
{
    using S = Writing::Spelling;
    using U = Writing::Units;
    struct Case {
        const char *region;
        QLocale::MeasurementSystem system;
        Writing writing;
    };
    // Only the exact region GB gives British spelling; gb and an empty region do not. The units
    // follow the measurement system, with one exception: GB with the metric system gets the uk
    // units. An empty region with the UK system thus has American spelling and uk units.
    const Case cases[] = {
        { "GB", QLocale::ImperialUKSystem, Writing::british() },
        { "US", QLocale::ImperialUSSystem, Writing::american() },
        { "GB", QLocale::MetricSystem, { S::british, U::uk } },
        { "GB", QLocale::ImperialUSSystem, { S::british, U::us } },
        { "DE", QLocale::MetricSystem, { S::american, U::metric } },
        { "", QLocale::MetricSystem, { S::american, U::metric } },
        { "", QLocale::ImperialUKSystem, { S::american, U::uk } },
        { "gb", QLocale::MetricSystem, { S::american, U::metric } },
    };
    for (const Case &c : cases)
        EXPECT_EQ(Writing::of(QString::fromLatin1(c.region), c.system), c.writing)
            << c.region << ' ' << c.system;

    // English as the language is not enough for British spelling: en_IE gets the American one,
    // with metric units.
    const std::pair<const char *, Writing> locales[] = {
        { "en_GB", Writing::british() },
        { "en_US", Writing::american() },
        { "de_DE", Writing { S::american, U::metric } },
        { "en_IE", Writing { S::american, U::metric } },
    };
    for (const auto &[name, writing] : locales)
        EXPECT_EQ(Writing::of(QLocale(QString::fromLatin1(name))), writing) << name;
}

TEST(Writing, InstructionText)
{
    using S = Writing::Spelling;
    using U = Writing::Units;
    // Each text starts with a space, so it can be added straight after another sentence. The
    // spelling also reaches the unit names: the same metric units read kilometers in one text and
    // kilometres in the other. The uk units mix miles with Celsius and kilograms.
    const std::pair<Writing, const char *> cases[] = {
        { Writing::british(),
          " Write in British English, with British spelling. Give temperatures in Celsius, "
          "distances in miles, and weights in kilograms and grams." },
        { Writing::american(),
          " Write in American English, with American spelling. Give temperatures in "
          "Fahrenheit, distances in miles and feet, and weights in pounds and ounces." },
        { Writing { S::american, U::metric },
          " Write in American English, with American spelling. Give "
          "temperatures in Celsius, distances in kilometers, and weights in "
          "kilograms and grams." },
        { Writing { S::british, U::metric },
          " Write in British English, with British spelling. Give temperatures "
          "in Celsius, distances in kilometres, and weights in kilograms and "
          "grams." },
    };
    for (const auto &[writing, text] : cases)
        EXPECT_EQ(writing.instruction(), QString::fromLatin1(text));
    // The first sentence of the full instruction on its own, with its leading space.
    EXPECT_EQ(Writing::british().spellingInstruction(),
              QStringLiteral(" Write in British English, with British spelling."));
}

TEST(Writing, JsonForm)
{
    // A pair that neither british() nor american() gives, so the two keys have to be written
    // independently.
    orvane::testing::expectGoldenForm(Writing { Writing::Spelling::british, Writing::Units::metric },
                                      QStringLiteral(ORVANE_GOLDEN_DIR), "writing.json");
    // In order: a capital letter in a value, a missing units key, and a spelling that does not
    // exist. None of them falls back to a default.
    const char *refused[] = { R"({"spelling": "British", "units": "uk"})", R"({"spelling": "british"})",
                              R"({"spelling": "canadian", "units": "metric"})" };
    for (const char *text : refused)
        EXPECT_FALSE(json::decode<Writing>(text).hasValue()) << text;
    // A key that is not known does no harm. The dereference needs a successful reading.
    EXPECT_EQ(*json::decode<Writing>(R"({"spelling": "american", "units": "us", "other": 1})"),
              Writing::american());
}

} // namespace
