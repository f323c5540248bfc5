/*
 * Turns a kind of web source and the person's words into what is shown about the request: who
 * answers, who receives what and who sees the computer's address. Nothing is sent from here. The
 * same facts are told twice, as sentences in `privacyLine` and `whoSeesAddress` and as a list in
 * `outbound`, so a change in where a source's words go must be made in each of them.
 */
#include "OrvaneSpec/Tools/WebSource.h"

#include "OrvaneSpec/Json/Coding.h"

namespace orvane {

namespace {

const QString serviceSees
    = QStringLiteral("The service sees this computer's IP address, as with any browser.");

// For a service that receives the words themselves, so `what` stays absent. Both plain texts are
// read as UTF-8.
Outbound wordsTo(Outbound::Service service, const char *destination, const QString &words, const char *note)
{
    return Outbound { service, QString::fromUtf8(destination), words, std::nullopt, QString::fromUtf8(note) };
}

struct OutboundForm : json::FieldsForm<OutboundForm, Outbound> {
    static auto fields()
    {
        return std::tuple {
            json::field("service", &Outbound::service), json::field("destination", &Outbound::destination),
            json::field("words", &Outbound::words),     json::field("what", &Outbound::what),
            json::field("note", &Outbound::note),
        };
    }
};

} // namespace

// Names the service that answers, which need not be the one that gets the words: for the open web
// this is Brave Search, while `outbound` lists the relay. The switch has no default, so that a
// compiler can warn when a new source is not handled; the empty text after it is only for a value
// outside the enumeration.
QString webSource::serviceName(WebSource source)
{
    switch (source) {
    case WebSource::weather:
        return QStringLiteral("Weather service");
    case WebSource::places:
    case WebSource::area:
        return QStringLiteral("Map service");
    case WebSource::facts:
        return QStringLiteral("Wikipedia");
    case WebSource::openWeb:
        return QStringLiteral("Brave Search");
    }
    return {};
}

// A new source counts as direct until it is excluded here.
bool webSource::goesDirect(WebSource source)
{
    return source != WebSource::openWeb;
}

// Each account opens with the closing quotation mark, because the words are put in front of it
// after the opening one. For `facts` and the words "red fox" the sentence begins “red fox” goes to
// Wikipedia. A new account must start with the same mark, or the quotation stays open.
QString webSource::privacyLine(WebSource source, const QString &words)
{
    QString account;
    switch (source) {
    case WebSource::weather:
        account
            = QStringLiteral("\u201D goes to the map service to find the place, and the place's position on "
                             "the map goes to the weather service.");
        break;
    case WebSource::places:
        account = QStringLiteral(
            "\u201D goes to the map service, which also draws the map of the places it finds and "
            "gives their Look Around photos.");
        break;
    case WebSource::facts:
        account = QStringLiteral("\u201D goes to Wikipedia, and to Wikidata if Wikipedia has no article. The "
                                 "article's picture comes from Wikimedia.");
        break;
    case WebSource::openWeb:
        account = QStringLiteral("\u201D goes to Orvane's relay, which asks Brave Search for it. Brave sees "
                                 "the relay, not this computer.");
        break;
    case WebSource::area:
        account = QStringLiteral(
            "\u201D goes to the map service, to find the area it names. Your photos, and where they "
            "were taken, stay on this computer.");
        break;
    }
    return QStringLiteral("\u201C") + words + account;
}

// Weather shares the sentence of the two map sources, so its wording must hold for the map service
// and the weather service alike.
QString webSource::whoSeesAddress(WebSource source)
{
    switch (source) {
    case WebSource::weather:
    case WebSource::places:
    case WebSource::area:
        return serviceSees;
    case WebSource::facts:
        return QStringLiteral("Wikipedia sees this computer's IP address, as with any browser.");
    case WebSource::openWeb:
        return QStringLiteral(
            "The relay sees this computer's IP address and keeps no record of it; Brave does not see it.");
    }
    return {};
}

// Lists who may receive something, including a service that is asked only in some cases, such as
// Wikidata; the note then gives the condition.
QList<Outbound> webSource::outbound(WebSource source, const QString &words)
{
    using S = Outbound::Service;
    switch (source) {
    case WebSource::weather:
        // Two entries, because the words stop at the map service: the weather service gets a
        // position, told in `what`, and its `words` stay absent.
        return {
            wordsTo(S::appleMaps, "Map service", words, "To find the place"),
            Outbound { S::appleWeather, QStringLiteral("Weather service"), std::nullopt,
                       QStringLiteral("The place's position on the map"), std::nullopt },
        };
    case WebSource::places:
        return { wordsTo(S::appleMaps, "Map service", words,
                         "The map service also draws the map of what it finds and gives Look Around photos "
                         "of the places") };
    case WebSource::facts:
        return {
            wordsTo(S::wikipedia, "Wikipedia", words, "The article's picture comes from Wikimedia"),
            wordsTo(S::wikidata, "Wikidata", words, "Only if Wikipedia has no article"),
        };
    case WebSource::openWeb:
        return { wordsTo(S::relay, "Orvane's relay", words,
                         "It asks Brave Search, which sees the relay, not this computer") };
    case WebSource::area:
        return { wordsTo(S::appleMaps, "Map service", words,
                         "To find the area. Your photos, and where they were taken, stay on this computer") };
    }
    return {};
}

} // namespace orvane

ORVANE_DEFINE_CODER(orvane::Outbound, orvane::OutboundForm)
