/*
 * Turns web sources into phrases in two steps: a switch gives a source its words or none, then a
 * shared loop collects the words for a list function to join. The two switches differ in grammar:
 * one gives phrases with their own preposition, the other bare nouns for a sentence that brings
 * its own "to". The explanation builds on the destinations, and whether these are empty decides
 * which sentence is said.
 */
#include "OrvaneMachineUI/PrivacyPage/InternetWords.h"

#include "OrvaneCore/Wording.h"
#include "OrvaneSpec/Agent/Connection.h"

namespace orvane::machineui {
namespace {

std::optional<QString> internetDestination(WebSource source)
{
    switch (source) {
    case WebSource::weather:
        return QStringLiteral("to the weather service");
    case WebSource::places:
        return QStringLiteral("to the map service for places");
    case WebSource::facts:
        return QStringLiteral("to Wikipedia for facts");
    case WebSource::openWeb:
        return QStringLiteral("through Orvane's relay to Brave Search for the rest of the web");
    // The area has no phrase, so it ends in the empty result and drops out of the list.
    case WebSource::area:
        break;
    }
    return std::nullopt;
}

std::optional<QString> internetService(WebSource source)
{
    switch (source) {
    case WebSource::weather:
        return QStringLiteral("the weather service");
    case WebSource::places:
        return QStringLiteral("the map service");
    case WebSource::facts:
        return QStringLiteral("Wikipedia");
    case WebSource::openWeb:
        return QStringLiteral("Orvane's relay, which asks Brave Search for the open web");
    case WebSource::area:
        break;
    }
    return std::nullopt;
}

// Both lists share these rules through the function pointer: the order of the sources is kept, a
// source without words is skipped and a repeated one is repeated. {area, facts} gives one phrase.
QStringList internetWordsOf(const QList<WebSource> &sources, std::optional<QString> (*word)(WebSource))
{
    QStringList words;
    for (const WebSource source : sources)
        if (std::optional<QString> each = word(source))
            words.append(*each);
    return words;
}

} // namespace

QString InternetWords::destinations(const QList<WebSource> &sources)
{
    return nameList(internetWordsOf(sources, internetDestination));
}

QString InternetWords::services(const QList<WebSource> &sources)
{
    return listInWords(internetWordsOf(sources, internetService));
}

QString InternetWords::explanation(bool asksFirst, const QList<WebSource> &sources)
{
    const QString where = destinations(sources);
    const QString sentence = where.isEmpty()
        ? QStringLiteral(
            "Nothing can leave this computer in this copy of Orvane: it has no way online. Each request "
            "would be listed in Privacy.")
        : QStringLiteral("Only words you type leave this computer: ") + where
            + QStringLiteral(". Each request is listed in Privacy.");
    // The opening about asking goes before either sentence, also the one that says there is no way
    // online.
    return asksFirst ? QStringLiteral("Orvane asks the first time a request needs it. ") + sentence
                     : sentence;
}

} // namespace orvane::machineui
