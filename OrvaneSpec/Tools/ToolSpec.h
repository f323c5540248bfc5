// How a tool describes itself: its name, what it does, its parameters, its effects, its risk tier and
// the words of a request that call for it.
#pragma once

#include "OrvaneCore/Enumeration.h"
#include "OrvaneCore/Hashing.h"
#include "OrvaneSpec/Agent/Schema.h"
#include "OrvaneSpec/Tools/RiskTier.h"
#include "OrvaneSpec/Tools/WebSource.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

namespace orvane {

// What a tool does to the world.
ORVANE_ENUM(Effect, reads, writes, deletes, sends, network, controls)

inline size_t qHash(Effect effect, size_t seed = 0)
{
    return ::qHash(toString(effect), seed);
}

// The kind of value a parameter takes.
ORVANE_ENUM(ParameterRole, text, query, existingFile, existingFolder, existingItem, newPath, app, url, number,
            flag, person, event, message, table, when)

struct ToolParameter {
    QString name;
    QString phrase; // the sentence that describes it
    ParameterRole role = ParameterRole::text;
    bool isOptional = false;
    bool isList = false;
    bool leavesDevice = false; // its value leaves the computer
    QStringList options; // its fixed choices; empty when free

    bool operator==(const ToolParameter &) const = default;
};

inline size_t qHash(const ToolParameter &p, size_t seed = 0)
{
    return hashFields(seed, p.name, p.phrase, toString(p.role), p.isOptional, p.isList, p.leavesDevice,
                      p.options);
}

struct ToolSpec {
    QString name; // snake_case, such as "list_running_apps"
    QString domain; // such as "apps"
    QString phrase; // one sentence on what it does
    QString title; // a short title
    QList<ToolParameter> parameters;
    QSet<Effect> effects;
    RiskTier tier = RiskTier::read;
    Provenance output = Provenance::derived; // what its output counts as
    bool takesOnlyNamedItems = false; // acts only on items the request names
    QStringList cues; // words of a request that call for the tool
    QStringList subjects; // words naming what the tool is about
    QStringList exclusions; // words that rule the tool out
    std::optional<WebSource> source; // where its web requests go; none for tools that stay on the computer

    ToolSpec() = default;
    // Without a title, the title is made from the phrase (titleFromPhrase).
    ToolSpec(QString name, QString domain, QString phrase, std::optional<QString> title,
             QList<ToolParameter> parameters, QSet<Effect> effects, RiskTier tier, Provenance output,
             bool takesOnlyNamedItems, QStringList cues, QStringList subjects, QStringList exclusions,
             std::optional<WebSource> source);

    // The phrase trimmed, cut before its first ". ", without one final full stop.
    static QString titleFromPhrase(const QString &phrase);

    // Whether a typed request calls for the tool: a cue must be asked for (anywhere for a read-only
    // tool; outside questions and negations for the others), a subject must occur when there are
    // subjects, and an exclusion may occur only inside a subject's words.
    bool matches(const QString &request) const;

    bool operator==(const ToolSpec &) const = default;
};

inline size_t qHash(const ToolSpec &s, size_t seed = 0)
{
    return hashFields(seed, s.name, s.domain, s.phrase, s.title, s.parameters, s.effects, s.tier,
                      toString(s.output), s.takesOnlyNamedItems, s.cues, s.subjects, s.exclusions, s.source);
}

} // namespace orvane
