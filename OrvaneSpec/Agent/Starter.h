// A ready-made request offered before the first turn (the agent page's welcome, the summon panel's
// suggested rows): the tile's two lines and symbol, the request it asks, the duplicate group that request
// is about, and its identity across refreshes. A plain value.
#pragma once

#include "OrvaneCore/Hashing.h"
#include "OrvaneSpec/Library/LibraryRecords.h"

#include <QList>
#include <QString>

#include <optional>

namespace orvane {

struct Starter {
    QString title; // also the identity
    QString line;
    QString request;
    QString symbol; // a symbol name
    QList<DuplicateGroup> duplicates; // empty for every starter that is not about one group
    QString kind; // identity across refreshes; the symbol when not given

    // The kind defaults to the symbol.
    static Starter make(QString title, QString line, QString request, QString symbol,
                        QList<DuplicateGroup> duplicates = {}, std::optional<QString> kind = std::nullopt)
    {
        Starter made { std::move(title),  std::move(line),       std::move(request),
                       std::move(symbol), std::move(duplicates), QString() };
        made.kind = kind.value_or(made.symbol);
        return made;
    }

    const QString &id() const { return title; }
    bool operator==(const Starter &) const = default;
};

inline size_t qHash(const Starter &s, size_t seed = 0)
{
    return hashFields(seed, s.title, s.line, s.request, s.symbol, s.duplicates, s.kind);
}

// The two lists of the welcome: the starters made from what was noticed, then the fixed work ones.
struct WelcomeStarters {
    QList<Starter> noticed;
    QList<Starter> work;
    bool operator==(const WelcomeStarters &) const = default;
};

inline size_t qHash(const WelcomeStarters &s, size_t seed = 0)
{
    return hashFields(seed, s.noticed, s.work);
}

} // namespace orvane
