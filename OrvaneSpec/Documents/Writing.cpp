/*
 * Turns a region and a measurement system into a spelling and a set of units, and those into
 * sentences for the writer of replies. The locale form of of hands over to the one taking a region
 * code; instruction puts the units sentence behind the one from spellingInstruction. Each sentence
 * starts with a blank, so they join without a separator.
 */
#include "OrvaneSpec/Documents/Writing.h"

#include "OrvaneSpec/Json/Coding.h"

namespace orvane {

Writing Writing::of(const QString &region, QLocale::MeasurementSystem system)
{
    const bool britain = region == u"GB";
    Writing writing;
    writing.spelling = britain ? Spelling::british : Spelling::american;
    // The US system is asked about before the region: GB with it gets British spelling and US
    // units, while GB with the metric system gets uk.
    if (system == QLocale::ImperialUSSystem)
        writing.units = Units::us;
    else if (system == QLocale::ImperialUKSystem || britain)
        writing.units = Units::uk;
    else
        writing.units = Units::metric;
    return writing;
}

Writing Writing::of(const QLocale &locale)
{
    // A locale without a territory passes the empty region, which gives American spelling.
    const QString region = locale.territory() == QLocale::AnyTerritory
        ? QString()
        : QLocale::territoryToCode(locale.territory());
    return of(region, locale.measurementSystem());
}

QString Writing::spellingInstruction() const
{
    return spelling == Spelling::british
        ? QStringLiteral(" Write in British English, with British spelling.")
        : QStringLiteral(" Write in American English, with American spelling.");
}

QString Writing::instruction() const
{
    QString unitsSentence;
    switch (units) {
    case Units::us:
        unitsSentence = QStringLiteral(" Give temperatures in Fahrenheit, distances in miles and feet, and "
                                       "weights in pounds and ounces.");
        break;
    case Units::uk:
        unitsSentence = QStringLiteral(
            " Give temperatures in Celsius, distances in miles, and weights in kilograms and grams.");
        break;
    case Units::metric:
        // of never pairs British spelling with metric units, but a Writing built directly can, so
        // the spelling matters here too.
        unitsSentence = QStringLiteral(" Give temperatures in Celsius, distances in ")
            + (spelling == Spelling::british ? QStringLiteral("kilometres") : QStringLiteral("kilometers"))
            + QStringLiteral(", and weights in kilograms and grams.");
        break;
    }
    return spellingInstruction() + unitsSentence;
}

namespace {

struct WritingForm : json::FieldsForm<WritingForm, Writing> {
    static auto fields()
    {
        return std::tuple { json::field("spelling", &Writing::spelling),
                            json::field("units", &Writing::units) };
    }
};

} // namespace

} // namespace orvane

ORVANE_DEFINE_CODER(orvane::Writing, orvane::WritingForm)
