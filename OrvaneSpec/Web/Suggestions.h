// Ready-made requests offered as cards (a figure, one line of detail and the sentence handed to the
// agent when the user picks one), and the interface of the providers that make them: the suggestions
// about the user's own files and disk, and those about storage.
#pragma once

#include "OrvaneCore/Hashing.h"

#include <QCoroTask>
#include <QList>
#include <QString>

namespace orvane {

struct SuggestionCard {
    QString id;
    QString title;
    QString metric;
    QString detail;
    QString symbol; // a macOS symbol name
    QString request; // the sentence handed to the agent
    bool operator==(const SuggestionCard &) const = default;
};

inline size_t qHash(const SuggestionCard &card, size_t seed = 0)
{
    return hashFields(seed, card.id, card.title, card.metric, card.detail, card.symbol, card.request);
}

// Providers of ready-made requests; an empty list when there is nothing to suggest. Never fails.
class SuggestionProviding {
public:
    virtual ~SuggestionProviding() = default;
    virtual QCoro::Task<QList<SuggestionCard>> suggestions() = 0;
};

} // namespace orvane
