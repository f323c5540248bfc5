/*
 * Gives the records of the outside services their JSON forms. Each form is a table that pairs a
 * key with a member, and the same table serves writing and reading, so the two directions can't
 * drift apart. Records nest: a place or a fact can hold a picture, and a weather report holds its
 * current, hourly and daily parts, each coded by a form of its own. The forms are private to this
 * unit; the coder definitions at the end tie them to the public types.
 */
#include "OrvaneSpec/Web/WebRecords.h"

#include "OrvaneSpec/Json/Coding.h"

namespace orvane {
namespace {

// Passing the form itself as the first template argument lets the base find fields() at compile
// time, with no virtual call.
struct WebResultForm : json::FieldsForm<WebResultForm, WebResult> {
    static auto fields()
    {
        return std::tuple {
            json::field("title", &WebResult::title),
            json::field("url", &WebResult::url),
            json::field("snippet", &WebResult::snippet),
        };
    }
};

// A page without a title still writes the "title" key, with an empty string, because the member is
// a plain string and not an optional.
struct PageTextForm : json::FieldsForm<PageTextForm, PageText> {
    static auto fields()
    {
        return std::tuple {
            json::field("url", &PageText::url),
            json::field("title", &PageText::title),
            json::field("text", &PageText::text),
        };
    }
};

// Used on its own and inside places and facts, so a change to these keys also changes the JSON of
// those records.
struct WebImageForm : json::FieldsForm<WebImageForm, WebImage> {
    static auto fields()
    {
        return std::tuple {
            json::field("data", &WebImage::data),
            json::field("width", &WebImage::width),
            json::field("height", &WebImage::height),
            json::field("source", &WebImage::source),
        };
    }
};

// Distance is optional because zero is a real value: "metres" at 0 means the place lies at the
// point searched around, while a missing key means no distance is known. Latitude and longitude
// are plain numbers and are written even when they are 0.
struct PlaceResultForm : json::FieldsForm<PlaceResultForm, PlaceResult> {
    static auto fields()
    {
        return std::tuple {
            json::field("name", &PlaceResult::name),
            json::field("address", &PlaceResult::address),
            json::field("category", &PlaceResult::category),
            json::field("phone", &PlaceResult::phone),
            json::field("website", &PlaceResult::website),
            json::field("latitude", &PlaceResult::latitude),
            json::field("longitude", &PlaceResult::longitude),
            json::field("symbol", &PlaceResult::symbol),
            json::field("metres", &PlaceResult::metres),
            json::field("photo", &PlaceResult::photo),
        };
    }
};

// The number members start at 0, which is also a real temperature, so a 0 in the record can't be
// told from a value that was never set.
struct WeatherNowForm : json::FieldsForm<WeatherNowForm, WeatherReport::Now> {
    using Now = WeatherReport::Now;
    static auto fields()
    {
        return std::tuple {
            json::field("condition", &Now::condition),
            json::field("temperature", &Now::temperature),
            json::field("feelsLike", &Now::feelsLike),
            json::field("humidity", &Now::humidity),
            json::field("windKilometresPerHour", &Now::windKilometresPerHour),
            json::field("symbol", &Now::symbol),
        };
    }
};

// The chance of rain is kept as a fraction: 0.4 stands for 40 percent, and a display has to
// multiply by 100.
struct WeatherHourForm : json::FieldsForm<WeatherHourForm, WeatherReport::Hour> {
    using Hour = WeatherReport::Hour;
    static auto fields()
    {
        return std::tuple {
            json::field("time", &Hour::time),
            json::field("temperature", &Hour::temperature),
            json::field("symbol", &Hour::symbol),
            json::field("chanceOfRain", &Hour::chanceOfRain),
        };
    }
};

// Sunrise and sunset are separate optionals, so a day can carry one without the other; a reader
// has to test each.
struct WeatherDayForm : json::FieldsForm<WeatherDayForm, WeatherReport::Day> {
    using Day = WeatherReport::Day;
    static auto fields()
    {
        return std::tuple {
            json::field("date", &Day::date),
            json::field("condition", &Day::condition),
            json::field("high", &Day::high),
            json::field("low", &Day::low),
            json::field("chanceOfRain", &Day::chanceOfRain),
            json::field("sunrise", &Day::sunrise),
            json::field("sunset", &Day::sunset),
            json::field("symbol", &Day::symbol),
        };
    }
};

// The report is coded through the forms of its parts: "now" is one object, "days" and "hours" are
// lists whose items follow the day and hour forms. A field added later needs a default, as "hours"
// has, if reports stored earlier are still to be read.
struct WeatherReportForm : json::FieldsForm<WeatherReportForm, WeatherReport> {
    static auto fields()
    {
        return std::tuple {
            json::field("place", &WeatherReport::place),
            json::field("timeZone", &WeatherReport::timeZone),
            json::field("now", &WeatherReport::now),
            json::field("days", &WeatherReport::days),
            // Reports stored before the hourly forecast was kept read with none.
            json::field("hours", &WeatherReport::hours).orDefault({}),
            json::field("attribution", &WeatherReport::attribution),
            json::field("attributionPage", &WeatherReport::attributionPage),
        };
    }
};

// The picture is optional, whereas a summary that doesn't exist is written as an empty string
// under its key.
struct FactResultForm : json::FieldsForm<FactResultForm, FactResult> {
    static auto fields()
    {
        return std::tuple {
            json::field("title", &FactResult::title),
            json::field("description", &FactResult::description),
            json::field("summary", &FactResult::summary),
            json::field("url", &FactResult::url),
            json::field("source", &FactResult::source),
            json::field("image", &FactResult::image),
        };
    }
};

} // namespace
} // namespace orvane

// Placed outside the namespace, hence the full names; the forms in the unnamed namespace can still
// be reached as members of orvane within this unit. Each line pairs with a coder declaration in
// the header, so a new record needs both.
ORVANE_DEFINE_CODER(orvane::WebResult, orvane::WebResultForm)
ORVANE_DEFINE_CODER(orvane::PageText, orvane::PageTextForm)
ORVANE_DEFINE_CODER(orvane::WebImage, orvane::WebImageForm)
ORVANE_DEFINE_CODER(orvane::PlaceResult, orvane::PlaceResultForm)
ORVANE_DEFINE_CODER(orvane::WeatherReport::Now, orvane::WeatherNowForm)
ORVANE_DEFINE_CODER(orvane::WeatherReport::Hour, orvane::WeatherHourForm)
ORVANE_DEFINE_CODER(orvane::WeatherReport::Day, orvane::WeatherDayForm)
ORVANE_DEFINE_CODER(orvane::WeatherReport, orvane::WeatherReportForm)
ORVANE_DEFINE_CODER(orvane::FactResult, orvane::FactResultForm)
