/*
 * Turns storage rules into answers about a path: which rule takes it, whether that rule may be
 * acted on, and how its conditions read in words. RuleTable splits its patterns and exclusions
 * into components once, when it is built, and match() compares a path with them component by
 * component, ignoring letter case. Table order matters, since the first rule that fits wins.
 * Sealed places are kept beside the rules and asked about separately, so a path that match()
 * accepts may still touch one.
 */
#include "StorageCleaning/Rules.h"

#include <algorithm>
#include <fnmatch.h>

namespace orvane::storage {

QString rawValue(SafetyClass value)
{
    // Indexed by the enumerator's value, so the texts must stay in the order of SafetyClass; a new
    // class needs a text here and a place in safetyClassFrom.
    static const char *const texts[] = { "A", "B", "C", "D" };
    return QString::fromLatin1(texts[int(value)]);
}

QString rawValue(Anchor value)
{
    return value == Anchor::home ? QStringLiteral("home") : QStringLiteral("system");
}

QString rawValue(ScanDepth value)
{
    return value == ScanDepth::rules ? QStringLiteral("rules") : QStringLiteral("full");
}

std::optional<SafetyClass> safetyClassFrom(const QString &raw)
{
    // Parsing compares with rawValue, so the two directions cannot drift apart. The comparison is
    // exact: "A" gives SafetyClass::a, while "a" gives none.
    for (const auto value : { SafetyClass::a, SafetyClass::b, SafetyClass::c, SafetyClass::d })
        if (rawValue(value) == raw)
            return value;
    return std::nullopt;
}

std::optional<Anchor> anchorFrom(const QString &raw)
{
    for (const auto value : { Anchor::home, Anchor::system })
        if (rawValue(value) == raw)
            return value;
    return std::nullopt;
}

std::optional<ScanDepth> scanDepthFrom(const QString &raw)
{
    for (const auto value : { ScanDepth::rules, ScanDepth::full })
        if (rawValue(value) == raw)
            return value;
    return std::nullopt;
}

QString FreeMethod::word() const
{
    // These words go into Rule::sign, so altering one changes the sign of each rule that uses the
    // method.
    switch (kind) {
    case Kind::remove:
        return QStringLiteral("remove");
    case Kind::hold:
        return QStringLiteral("hold");
    case Kind::ownersTool:
        return QStringLiteral("tool");
    case Kind::show:
        return QStringLiteral("show");
    case Kind::never:
        break;
    }
    return QStringLiteral("never");
}

QString Precondition::wording() const
{
    QStringList phrases;
    // An owner's name alone adds no phrase; it is mentioned only when there are apps or processes
    // to look for.
    if (ownerName && (!apps.isEmpty() || !processes.isEmpty()))
        phrases << QStringLiteral("no ") + *ownerName + QStringLiteral(" process is found running");
    if (owner.kind != Owner::Kind::none)
        phrases << QStringLiteral("no running app or process carries its name");
    phrases << QStringLiteral("no program has a file open in it, runs from it or works in it");
    phrases << QStringLiteral("nothing in it changed in the last 10 minutes");
    if (minimumAgeDays) {
        const QString days = QString::number(*minimumAgeDays);
        if (ageSignal == AgeSignal::added)
            phrases << QStringLiteral("it arrived, and was last opened or changed, more than ") + days
                    + QStringLiteral(" days ago");
        else
            phrases << QStringLiteral("it was not used for ") + days + QStringLiteral(" days");
    }
    return phrases.join(QStringLiteral("; "));
}

bool Rule::isActionable() const
{
    return anchor == Anchor::home
        && ((safety == SafetyClass::a && method.kind == FreeMethod::Kind::remove)
            || (safety == SafetyClass::b && method.kind == FreeMethod::Kind::hold));
}

std::optional<QString> Rule::instruction() const
{
    if (method.kind == FreeMethod::Kind::ownersTool)
        return method.instruction;
    return std::nullopt;
}

QString Rule::sign() const
{
    // Sorted by code points: QString's operator< compares UTF-16 units, which orders the same for
    // every character the table uses (all in the Basic Multilingual Plane).
    QStringList sortedPatterns = patterns;
    // Sorted copies make the sign independent of the order in which a rule lists its places. The
    // "-" added below divides patterns from exclusions, so moving an entry across changes the
    // sign. Id "x", class A, removal, patterns "b" and "a" and no exclusions give
    // "x|A|remove|a|b|-".
    QStringList sortedExclusions = exclusions;
    std::sort(sortedPatterns.begin(), sortedPatterns.end());
    std::sort(sortedExclusions.begin(), sortedExclusions.end());
    QStringList parts { id, rawValue(safety), method.word() };
    parts << sortedPatterns << QStringLiteral("-") << sortedExclusions;
    return parts.join(QLatin1Char('|'));
}

QStringList splitPath(const QString &path)
{
    // Leading, trailing and doubled slashes vanish, so "/a//b/" gives "a" and "b"; "." and ".."
    // are kept as components.
    return path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
}

bool hasOnlyPlainComponents(const QStringList &components)
{
    if (components.isEmpty())
        return false;
    for (const QString &component : components) {
        // Matching works on text alone: a "*" pattern would accept "..", which names another
        // folder than the one the rule means.
        if (component.isEmpty() || component == QLatin1String(".") || component == QLatin1String("..")
            || component.contains(QLatin1Char('/')) || component.contains(QChar(0)))
            return false;
    }
    return true;
}

bool componentMatches(const QString &pattern, const QString &name)
{
    // Only a "*" brings in fnmatch; without one, "?" and "[" stand for themselves. No flag singles
    // out a leading dot, so "*" takes hidden names too.
    if (pattern.contains(QLatin1Char('*'))) {
        const QByteArray p = pattern.toUtf8();
        const QByteArray n = name.toUtf8();
        return ::fnmatch(p.constData(), n.constData(), FNM_CASEFOLD) == 0;
    }
    return pattern.compare(name, Qt::CaseInsensitive) == 0;
}

bool prefixMatches(const QStringList &pattern, const QStringList &path)
{
    // An empty pattern fits any path, so an exclusion that splits into nothing, such as "/", shuts
    // its rule out entirely.
    if (pattern.size() > path.size())
        return false;
    for (qsizetype i = 0; i < pattern.size(); ++i)
        if (!componentMatches(pattern[i], path[i]))
            return false;
    return true;
}

RuleTable::RuleTable(QList<Rule> rules, const QStringList &sealedPaths)
    : m_rules(std::move(rules))
    , m_sealed(sealedPaths)
{
    // Walks m_rules because the parameter has been moved from. Each rule adds one entry in the
    // same order, as match() uses one index for both lists.
    for (const Rule &rule : m_rules) {
        Compiled compiled;
        for (const QString &pattern : rule.patterns)
            compiled.patterns << splitPath(pattern);
        for (const QString &exclusion : rule.exclusions)
            compiled.exclusions << splitPath(exclusion);
        m_compiled << compiled;
    }
}

std::optional<RuleTable::Match> RuleTable::match(const QStringList &components, Anchor anchor) const
{
    if (!hasOnlyPlainComponents(components))
        return std::nullopt;
    const QString &last = components.last();
    if (last == QLatin1String(".DS_Store") || last == QLatin1String(".localized"))
        return std::nullopt;
    for (qsizetype index = 0; index < m_rules.size(); ++index) {
        if (m_rules[index].anchor != anchor)
            continue;
        const Compiled &compiled = m_compiled[index];
        const bool candidate = std::any_of(
            compiled.patterns.begin(), compiled.patterns.end(), [&](const QStringList &pattern) {
                return pattern.size() == components.size() && prefixMatches(pattern, components);
            });
        if (!candidate)
            continue;
        // Exclusions compare as prefixes and so cover everything beneath: "a/b" also shuts out
        // "a/b/c". An excluded path is still offered to later rules.
        const bool excluded
            = std::any_of(compiled.exclusions.begin(), compiled.exclusions.end(),
                          [&](const QStringList &exclusion) { return prefixMatches(exclusion, components); });
        if (excluded)
            continue;
        // The pointer leads into this table's own list, so a match must not outlive the table.
        return Match { index, &m_rules[index] };
    }
    return std::nullopt;
}

const Rule *RuleTable::rule(const QString &id) const
{
    for (const Rule &rule : m_rules)
        if (rule.id == id)
            return &rule;
    return nullptr;
}

QList<Rule> RuleTable::actionableRules() const
{
    QList<Rule> result;
    for (const Rule &rule : m_rules)
        if (rule.isActionable())
            result << rule;
    return result;
}

bool RuleTable::touchesSealedPlace(const QStringList &components) const
{
    return m_sealed.touches(components);
}

} // namespace orvane::storage
