// The web tools that ask about places: get_weather (the weather now and for the coming days at a place
// the user named; where this computer is never goes out) and find_places (places, shops and addresses
// on the map). Each reaches its service only through the tool context.
#pragma once

#include "OrvaneSpec/Tools/RichResult.h"
#include "OrvaneSpec/Tools/Tool.h"
#include "OrvaneSpec/Web/WebRecords.h"

#include <QLocale>
#include <QSet>
#include <QStringList>

#include <memory>
#include <optional>

namespace orvane {
class PlaceFinding;
class WeatherLooking;
class WhenWords;
} // namespace orvane

namespace orvane::tools {

class WeatherTool final : public Tool {
public:
    WeatherTool();

    ToolSpec spec() const override { return m_spec; }
    QCoro::Task<Expected<QList<Change>, ToolError>> planCall(ToolCall call, ToolContext context) override;
    QCoro::Task<Expected<ToolResult, ToolError>> runCall(ToolCall call, ToolContext context) override;

    // The phrases that name no place ("here", "near me", "today", ...), compared lower-cased with
    // punctuation and blanks trimmed from both ends.
    static const QSet<QString> &hereWords();

    struct Checked {
        QString place;
        std::shared_ptr<WeatherLooking> service;
    };
    Expected<Checked, ToolFailure> checkPlace(const ToolCall &call, const ToolContext &context) const;

    // The lines of the weather text: the place and zone, now, one line per day, the source.
    static QStringList reportLines(const WeatherReport &report, const QLocale &locale);
    // "3 °C (37 °F)"; "unknown" for a value that is not a number.
    static QString temperatureText(double celsius);
    // "13%" for 0.125, not clamped; "unknown" for a value that is not a number.
    static QString wholePercent(double fraction);
    // A "yyyy-MM-dd" text as a written date; any other text unchanged.
    static QString dayDateText(const QString &date, const WhenWords &words);
    // An "HH:mm" text as the locale's clock time; any other text unchanged.
    static QString clockText(const QString &time, const WhenWords &words);
    // The English weekday of a "yyyy-MM-dd" text; any other text unchanged.
    static QString weekdayName(const QString &date);

private:
    ToolSpec m_spec;
};

class PlacesTool final : public Tool {
public:
    // `count` is held to 1...10.
    explicit PlacesTool(qint64 count);

    ToolSpec spec() const override { return m_spec; }
    QCoro::Task<Expected<QList<Change>, ToolError>> planCall(ToolCall call, ToolContext context) override;
    QCoro::Task<Expected<ToolResult, ToolError>> runCall(ToolCall call, ToolContext context) override;

    qint64 resultCount() const { return m_count; }
    // "1. Name (category)", then the address, the distance, the phone and the website on lines of their
    // own, indented by three blanks. `index` counts from 0.
    static QString placeLine(qint64 index, const PlaceResult &place, const std::optional<QString> &area,
                             const QLocale &locale);

private:
    Expected<QString, ToolFailure> check(const ToolCall &call, const ToolContext &context) const;

    ToolSpec m_spec;
    qint64 m_count;
};

} // namespace orvane::tools
