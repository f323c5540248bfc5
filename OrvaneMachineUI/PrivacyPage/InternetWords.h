// Where the words a person types go for each web source: their destinations, the services that receive
// them, and the sentence under "Use the internet". Said by the Privacy page and the agent's settings.
#pragma once

#include "OrvaneSpec/Tools/WebSource.h"

#include <QList>
#include <QString>

namespace orvane::machineui {

struct InternetWords {
    InternetWords() = delete;

    // "to Apple for the weather, to Wikipedia for facts and …": the sources' destinations.
    static QString destinations(const QList<WebSource> &sources);
    // "Apple Weather or Wikipedia": the services that receive typed words; empty when none is named.
    static QString services(const QList<WebSource> &sources);
    // The sentence under "Use the internet".
    static QString explanation(bool asksFirst, const QList<WebSource> &sources);
};

} // namespace orvane::machineui
