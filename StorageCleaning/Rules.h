// The storage category rules: which places of the home folder (or the root folder) a category takes,
// how safe freeing them is, how they may be freed and what must hold first. The built-in table is the
// storage feature's vocabulary: its ids name categories in reports, tool arguments and item ids.
#pragma once

#include "OrvaneSpec/Tools/SealedPlaces.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace orvane::storage {

enum class SafetyClass { a, b, c, d };
enum class Anchor { home, system };
enum class ScanDepth { rules, full };

QString rawValue(SafetyClass value); // "A" … "D"
QString rawValue(Anchor value); // "home", "system"
QString rawValue(ScanDepth value); // "rules", "full"
std::optional<SafetyClass> safetyClassFrom(const QString &raw);
std::optional<Anchor> anchorFrom(const QString &raw);
std::optional<ScanDepth> scanDepthFrom(const QString &raw);

struct FreeMethod {
    enum class Kind { remove, hold, ownersTool, show, never };
    Kind kind = Kind::show;
    QString instruction; // only for ownersTool: one sentence telling the user how

    QString word() const; // "remove", "hold", "tool", "show", "never"
    static FreeMethod tool(const QString &instruction) { return { Kind::ownersTool, instruction }; }
    bool operator==(const FreeMethod &) const = default;
};

struct Precondition {
    struct Owner {
        enum class Kind { none, itemName, pathComponent };
        Kind kind = Kind::none;
        int index = 0; // for pathComponent
        bool operator==(const Owner &) const = default;
    };
    enum class AgeSignal { modified, added, xcodeLastAccessed };

    std::optional<QString> ownerName;
    QStringList apps; // bundle identifiers
    QStringList processes;
    Owner owner;
    std::optional<int> minimumAgeDays;
    AgeSignal ageSignal = AgeSignal::modified;

    // The precondition in words, phrases joined with "; ".
    QString wording() const;
    bool operator==(const Precondition &) const = default;
};

struct Rule {
    QString id;
    QString title;
    QString explanation;
    SafetyClass safety = SafetyClass::c;
    Anchor anchor = Anchor::home;
    QStringList patterns;
    QStringList exclusions;
    Precondition precondition;
    FreeMethod method;
    ScanDepth depth = ScanDepth::rules;
    std::optional<QString> cost;
    bool comesBack = true;
    bool takesUnknownFolders = false;

    // Anchored at home, and class a freed by removal or class b set aside item by item.
    bool isActionable() const;
    std::optional<QString> instruction() const;
    // Changes whenever what the rule may free changes; standing permissions keep it.
    QString sign() const;
    bool operator==(const Rule &) const = default;
};

class RuleTable {
public:
    struct Compiled {
        QList<QStringList> patterns;
        QList<QStringList> exclusions;
        bool operator==(const Compiled &) const = default;
    };
    struct Match {
        qsizetype index = -1;
        const Rule *rule = nullptr;
    };

    RuleTable(QList<Rule> rules, const QStringList &sealedPaths);

    // The one shared table, made on first use.
    static const RuleTable &builtIn();
    // The built-in table for a home folder: on the real home folder its paths follow where the desktop
    // keeps the cache folder ($XDG_CACHE_HOME) and the standard folders, where they lie inside it; on
    // any other (a sandbox) it is `builtIn`. Kept for the life of the process.
    static const RuleTable &forHome(const QString &home);

    const QList<Rule> &rules() const { return m_rules; }
    const QList<Compiled> &compiled() const { return m_compiled; }
    const QList<QStringList> &sealed() const { return m_sealed.entries(); }

    // The first rule in table order that takes the path (components relative to the anchor).
    std::optional<Match> match(const QStringList &components, Anchor anchor) const;
    const Rule *rule(const QString &id) const;
    QList<Rule> actionableRules() const;
    // True when the path lies inside a sealed place or holds one (compared over the shorter length).
    bool touchesSealedPlace(const QStringList &components) const;

private:
    QList<Rule> m_rules;
    QList<Compiled> m_compiled;
    sealedPlaces::Table m_sealed;
};

// Non-empty, and no component empty, ".", "..", or holding "/" or NUL.
bool hasOnlyPlainComponents(const QStringList &components);
QStringList splitPath(const QString &path);
// One pattern component against one name: a shell pattern under case folding when it holds "*",
// else equality ignoring case character by character.
bool componentMatches(const QString &pattern, const QString &name);
// Every component of `pattern` matches the component of `path` at the same place (path may be longer).
bool prefixMatches(const QStringList &pattern, const QStringList &path);

} // namespace orvane::storage
