// What leaves the computer with a web request: the five kinds of web source a tool can use, the account of
// each service that receives something, and the choice of whether the agent may use the web at all.
#pragma once

#include "OrvaneCore/Enumeration.h"
#include "OrvaneCore/Hashing.h"
#include "OrvaneSpec/Json/CoderDeclaration.h"

#include <QList>
#include <QString>

#include <optional>

namespace orvane {

// One service that receives something of a request.
struct Outbound {
    ORVANE_MEMBER_ENUM(Service, appleMaps, appleWeather, wikipedia, wikidata, relay, site, other, mail)

    Service service = Service::other;
    QString destination; // the service's name as shown
    std::optional<QString> words; // the person's words it receives
    std::optional<QString> what; // what it receives when that is not the person's words
    std::optional<QString> note;

    bool operator==(const Outbound &) const = default;
};

inline size_t qHash(const Outbound &outbound, size_t seed = 0)
{
    return hashFields(seed, outbound.service, outbound.destination, outbound.words, outbound.what,
                      outbound.note);
}

enum class WebSource { weather, places, facts, openWeb, area };
ORVANE_ENUM_TEXTS(WebSource, { WebSource::weather, "weather" }, { WebSource::places, "places" },
                  { WebSource::facts, "facts" }, { WebSource::openWeb, "open_web" },
                  { WebSource::area, "area" })

inline size_t qHash(WebSource source, size_t seed = 0)
{
    return ::qHash(toString(source), seed);
}

namespace webSource {
// The name of the service that answers ("Apple Weather", "Brave Search", …).
QString serviceName(WebSource source);
// Whether the request goes straight from this computer to the service (all but the open web, which goes
// through the relay).
bool goesDirect(WebSource source);
// The sentence that tells where the words go: “words” followed by the source's account.
QString privacyLine(WebSource source, const QString &words);
// Who sees this computer's IP address.
QString whoSeesAddress(WebSource source);
// Each service that receives something of the words, in order.
QList<Outbound> outbound(WebSource source, const QString &words);
} // namespace webSource

// Whether the agent may use the web.
ORVANE_ENUM(WebAccess, ask, allowed, off)

inline size_t qHash(WebAccess access, size_t seed = 0)
{
    return ::qHash(toString(access), seed);
}

// The interface of a consent service for web use. Nothing in the application implements or calls it; an
// engine that needs consent gives it its operations.
class WebConsent {
public:
    virtual ~WebConsent() = default;
};

} // namespace orvane

// "service" and "destination" required; absent texts are left out.
ORVANE_DECLARE_CODER(orvane::Outbound)
