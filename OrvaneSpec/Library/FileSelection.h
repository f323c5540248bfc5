// Which files a request means: where to look, which kinds, extensions and names qualify, what the
// files must mention, which dates they fall between, whose copies are meant, what to leave out and
// how many to keep. A plain value with no matching logic; the file selector applies it. (Not the file
// browser's selection of the home window, which has the same name in its own module.)
#pragma once

#include "OrvaneCore/Enumeration.h"
#include "OrvaneCore/Hashing.h"
#include "OrvaneSpec/Json/CoderDeclaration.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <variant>

namespace orvane {

struct FileSelection {
    // Which kinds qualify; the file selector decides which files belong to which.
    ORVANE_MEMBER_ENUM(Kind, photo, image, screenshot, pdf, document, note, spreadsheet, presentation,
                       installer, archive, video, audio, folder)
    // Which date of an item a date limit reads: arrived (the later of added and changed), changed,
    // opened, or touched (the latest of its dates).
    ORVANE_MEMBER_ENUM(DateField, arrived, changed, opened, touched)

    struct DateLimit {
        std::optional<QDateTime> since; // inclusive
        std::optional<QDateTime> before; // exclusive
        DateField field = DateField::changed;
        QString phrase; // the words of the request that named the dates

        bool operator==(const DateLimit &) const = default;
    };

    // How many of the qualifying items to keep, and which.
    struct Pick {
        struct All {
            static constexpr const char *caseName = "all";
            bool operator==(const All &) const = default;
        };
        struct Newest {
            static constexpr const char *caseName = "newest";
            int n = 0;
            bool operator==(const Newest &) const = default;
        };
        struct Oldest {
            static constexpr const char *caseName = "oldest";
            int n = 0;
            bool operator==(const Oldest &) const = default;
        };
        struct Largest {
            static constexpr const char *caseName = "largest";
            int n = 0;
            bool operator==(const Largest &) const = default;
        };
        struct Smallest {
            static constexpr const char *caseName = "smallest";
            int n = 0;
            bool operator==(const Smallest &) const = default;
        };
        struct AllButNewest {
            static constexpr const char *caseName = "allButNewest";
            int n = 0;
            bool operator==(const AllButNewest &) const = default;
        };
        struct AllButOldest {
            static constexpr const char *caseName = "allButOldest";
            int n = 0;
            bool operator==(const AllButOldest &) const = default;
        };
        using Case = std::variant<All, Newest, Oldest, Largest, Smallest, AllButNewest, AllButOldest>;

        Case value = All {};

        bool operator==(const Pick &) const = default;
    };

    // What to leave out even when it qualifies.
    struct Leave {
        QList<Kind> kinds;
        QStringList extensions; // lower case
        QStringList names; // name phrases
        QStringList paths; // the items themselves (a path and its resolved form both count)

        bool isEmpty() const
        {
            return kinds.isEmpty() && extensions.isEmpty() && names.isEmpty() && paths.isEmpty();
        }
        bool operator==(const Leave &) const = default;
    };

    QStringList places; // folders to look in; empty means the scope's own root folders
    bool deep = false; // walk the subfolders of the places too
    QList<Kind> kinds; // empty means any
    QStringList extensions;
    QStringList names; // name phrases, one of which the name must hold
    QStringList exactNames; // whole names; when not empty, only these qualify
    QStringList mentions; // words the contents must mention
    std::optional<DateLimit> date;
    std::optional<QString> copiesOf; // the name of the file whose copies are meant
    Leave leave;
    Pick pick;
    QStringList among; // when not empty, the candidates, and `places` is not used
    bool withFolders = false; // folders may be selected as items

    bool operator==(const FileSelection &) const = default;
};

inline size_t qHash(FileSelection::Kind kind, size_t seed = 0)
{
    return ::qHash(int(kind), seed);
}

inline size_t qHash(FileSelection::DateField field, size_t seed = 0)
{
    return ::qHash(int(field), seed);
}

inline size_t qHash(const FileSelection::DateLimit &d, size_t seed = 0)
{
    return hashFields(seed, d.since, d.before, d.field, d.phrase);
}

// A numbered pick hashes its number; its case is hashed by the union.
inline size_t qHash(const FileSelection::Pick::Newest &c, size_t seed = 0)
{
    return ::qHash(c.n, seed);
}

inline size_t qHash(const FileSelection::Pick::Oldest &c, size_t seed = 0)
{
    return ::qHash(c.n, seed);
}

inline size_t qHash(const FileSelection::Pick::Largest &c, size_t seed = 0)
{
    return ::qHash(c.n, seed);
}

inline size_t qHash(const FileSelection::Pick::Smallest &c, size_t seed = 0)
{
    return ::qHash(c.n, seed);
}

inline size_t qHash(const FileSelection::Pick::AllButNewest &c, size_t seed = 0)
{
    return ::qHash(c.n, seed);
}

inline size_t qHash(const FileSelection::Pick::AllButOldest &c, size_t seed = 0)
{
    return ::qHash(c.n, seed);
}

inline size_t qHash(const FileSelection::Pick &p, size_t seed = 0)
{
    return hashFields(seed, p.value);
}

inline size_t qHash(const FileSelection::Leave &l, size_t seed = 0)
{
    return hashFields(seed, l.kinds, l.extensions, l.names, l.paths);
}

inline size_t qHash(const FileSelection &s, size_t seed = 0)
{
    return hashFields(seed, s.places, s.deep, s.kinds, s.extensions, s.names, s.exactNames, s.mentions,
                      s.date, s.copiesOf, s.leave, s.pick, s.among, s.withFolders);
}

} // namespace orvane

// "since" and "before" may be missing.
ORVANE_DECLARE_CODER(orvane::FileSelection::DateLimit)
// One key, the case name: {"all": {}}, {"newest": {"_0": 3}}. Keys that are no case name are not
// counted; anything but exactly one case name fails with "Invalid number of keys found, expected one."
ORVANE_DECLARE_CODER(orvane::FileSelection::Pick)
// A missing "paths" reads as empty.
ORVANE_DECLARE_CODER(orvane::FileSelection::Leave)
// "date" and "copiesOf" may be missing.
ORVANE_DECLARE_CODER(orvane::FileSelection)
