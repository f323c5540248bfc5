// The weather card: the place, the temperature now and today's high and low beside a large symbol, an
// hourly strip with a small temperature curve, the next days with range bars, and the data's source.
// Temperatures arrive in degrees Celsius and show in the unit the user's region uses for weather.
#pragma once

#include "OrvaneSpec/Web/WebRecords.h"

#include <QList>
#include <QLocale>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace orvane::design {

struct WeatherWords {
    WeatherWords() = delete;

    static constexpr int shownHours = 8;
    static constexpr int shownDays = 5;

    // Whole degrees (halves away from zero) in the region's weather unit, and "°".
    static QString degrees(double celsius, const QLocale &locale);
    // The hour of "14:30" in the region's clock ("2 PM", "14"); the text itself when it has no number.
    static QString hourLabel(const QString &time, const QLocale &locale);
    // The abbreviated weekday of "2025-03-14" ("Fri"); the text itself unless it is three numbers.
    static QString dayLabel(const QString &date, const QLocale &locale);
    // The whole percentage and "%" from 0.2 on, else none; 100% at most, none for what is no number.
    static std::optional<QString> rainChance(double chance);
    // The symbol drawn for a name: its ".fill" form when the symbol table has one; "cloud" for none.
    static QString filledName(const std::optional<QString> &name);
    // The colour family of a weather symbol: "yellow" (sun, bolt), "indigo" (moon), "cyan" (rain,
    // drizzle, snow) or "" for the secondary colour (cloud, fog and the rest).
    static QString symbolTint(const QString &name);

    struct Bar {
        double x = 0;
        double width = 0;
        bool operator==(const Bar &) const = default;
    };
    // The filled part of a day's range bar over a track of the width.
    static Bar rangeBar(double low, double high, double lowest, double highest, double width);

    // The hourly curve over a chart of a size: { line, area, dots: [{ x, y, degrees }] }, the points of
    // the shown hours spread under the centres of their columns, the figures' room above the highest.
    static QVariantMap hourlyCurve(const QList<WeatherReport::Hour> &hours, double width, double height,
                                   const QLocale &locale);

    // The card's values for QML (hours, chart points, days, header lines) in the user's locale.
    static QVariantMap card(const WeatherReport &report, const QLocale &locale);
};

} // namespace orvane::design
