// The records in which the outside services hand their findings to the web tools and the result card:
// a search result, a page read as text, a small picture, a found place, a weather report and a short
// encyclopedia fact. Each has a JSON form whose keys are its field names; absent optionals are left out.
#pragma once

#include "OrvaneCore/Hashing.h"
#include "OrvaneSpec/Json/CoderDeclaration.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace orvane {

// One result of a web search.
struct WebResult {
    QString title;
    QString url; // as text
    QString snippet; // the provider's short extract

    bool operator==(const WebResult &) const = default;
};

// A web page read as readable text.
struct PageText {
    QString url; // the address it was read from
    QString title; // may be empty
    QString text;

    bool operator==(const PageText &) const = default;
};

// A picture from outside, kept small: JPEG, or PNG when it has transparency.
struct WebImage {
    QByteArray data; // Base64 in JSON
    qint64 width = 0; // pixels
    qint64 height = 0;
    QString source; // the picture's address, or the name of the service that made it

    bool operator==(const WebImage &) const = default;
};

struct PlaceResult {
    QString name;
    QString address; // on one line
    std::optional<QString> category; // a readable category name
    std::optional<QString> phone;
    std::optional<QString> website; // absolute address text
    double latitude = 0; // degrees north
    double longitude = 0; // degrees east
    std::optional<QString> symbol; // the symbol that stands for the category
    std::optional<double> metres; // from the point the search was made around
    std::optional<WebImage> photo;

    bool operator==(const PlaceResult &) const = default;
};

// The weather for one place; times and dates are local to its time zone.
struct WeatherReport {
    struct Now {
        QString condition;
        double temperature = 0; // °C
        double feelsLike = 0; // °C
        double humidity = 0; // 0 to 1
        double windKilometresPerHour = 0;
        std::optional<QString> symbol;

        bool operator==(const Now &) const = default;
    };
    struct Hour {
        QString time; // "HH:mm"
        double temperature = 0;
        std::optional<QString> symbol;
        double chanceOfRain = 0; // 0 to 1

        bool operator==(const Hour &) const = default;
    };
    struct Day {
        QString date; // "yyyy-MM-dd"
        QString condition;
        double high = 0;
        double low = 0;
        double chanceOfRain = 0;
        std::optional<QString> sunrise; // "HH:mm"; absent when the sun does not rise that day
        std::optional<QString> sunset;
        std::optional<QString> symbol;

        bool operator==(const Day &) const = default;
    };

    QString place; // in the words shown to the user
    QString timeZone; // a tz database name
    Now now;
    QList<Day> days; // earliest first
    QList<Hour> hours; // earliest first; a stored report without them reads with none
    QString attribution; // the weather service to credit
    QString attributionPage; // its attribution page, as text

    bool operator==(const WeatherReport &) const = default;
};

// A short fact from an encyclopedia or a knowledge base.
struct FactResult {
    QString title;
    QString description; // one line
    QString summary; // the article's opening; empty for a knowledge-base entry
    QString url;
    QString source; // "Wikipedia" or "Wikidata"
    std::optional<WebImage> image;

    bool operator==(const FactResult &) const = default;
};

inline size_t qHash(const WebResult &r, size_t seed = 0)
{
    return hashFields(seed, r.title, r.url, r.snippet);
}

inline size_t qHash(const PageText &p, size_t seed = 0)
{
    return hashFields(seed, p.url, p.title, p.text);
}

inline size_t qHash(const WebImage &i, size_t seed = 0)
{
    return hashFields(seed, i.data, i.width, i.height, i.source);
}

inline size_t qHash(const PlaceResult &p, size_t seed = 0)
{
    return hashFields(seed, p.name, p.address, p.category, p.phone, p.website, p.latitude, p.longitude,
                      p.symbol, p.metres, p.photo);
}

inline size_t qHash(const WeatherReport::Now &n, size_t seed = 0)
{
    return hashFields(seed, n.condition, n.temperature, n.feelsLike, n.humidity, n.windKilometresPerHour,
                      n.symbol);
}

inline size_t qHash(const WeatherReport::Hour &h, size_t seed = 0)
{
    return hashFields(seed, h.time, h.temperature, h.symbol, h.chanceOfRain);
}

inline size_t qHash(const WeatherReport::Day &d, size_t seed = 0)
{
    return hashFields(seed, d.date, d.condition, d.high, d.low, d.chanceOfRain, d.sunrise, d.sunset,
                      d.symbol);
}

inline size_t qHash(const WeatherReport &w, size_t seed = 0)
{
    return hashFields(seed, w.place, w.timeZone, w.now, w.days, w.hours, w.attribution, w.attributionPage);
}

inline size_t qHash(const FactResult &f, size_t seed = 0)
{
    return hashFields(seed, f.title, f.description, f.summary, f.url, f.source, f.image);
}

} // namespace orvane

ORVANE_DECLARE_CODER(orvane::WebResult)
ORVANE_DECLARE_CODER(orvane::PageText)
ORVANE_DECLARE_CODER(orvane::WebImage)
ORVANE_DECLARE_CODER(orvane::PlaceResult)
ORVANE_DECLARE_CODER(orvane::WeatherReport::Now)
ORVANE_DECLARE_CODER(orvane::WeatherReport::Hour)
ORVANE_DECLARE_CODER(orvane::WeatherReport::Day)
ORVANE_DECLARE_CODER(orvane::WeatherReport)
ORVANE_DECLARE_CODER(orvane::FactResult)
