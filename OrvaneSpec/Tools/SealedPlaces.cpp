/*
 * Holds the lists of sealed and cloud places and tells whether a path reaches one, lies inside one
 * or leads towards one. Each place is split into components once, and a question compares the
 * leading components of the path with every entry until one fits. The two shared tables are built
 * on first use and then kept. Both cloud places also stand in the sealed list, so a path inside
 * them is sealed as well.
 */
#include "OrvaneSpec/Tools/SealedPlaces.h"

#include <algorithm>

namespace orvane::sealedPlaces {

const QStringList &places()
{
    static const QStringList table {
        ".ssh",
        ".gnupg",
        ".aws",
        ".kube",
        ".docker",
        ".config",
        ".local",
        ".netrc",
        ".npmrc",
        "Library/Keychains",
        "Library/Preferences",
        "Library/Mail",
        "Library/Messages",
        "Library/Safari",
        "Library/Cookies",
        "Library/Photos",
        "Library/Accounts",
        "Library/Calendars",
        "Library/HomeKit",
        "Library/Shortcuts",
        "Library/Mobile Documents",
        "Library/CloudStorage",
        "Library/Group Containers",
        "Library/Containers/com.apple.*",
        "Library/Application Support/AddressBook",
        "Library/Application Support/CallHistoryDB",
        "Library/Application Support/com.apple.*",
        "Library/Application Support/MobileSync",
        // The secret stores of a Linux home folder that the list above does not already cover
        // (".config" and ".local" are sealed whole).
        ".password-store",
        ".pki",
        ".mozilla",
        ".thunderbird",
        ".azure",
        ".git-credentials",
    };
    return table;
}

const QStringList &cloudPlaces()
{
    static const QStringList table { "Library/Mobile Documents", "Library/CloudStorage" };
    return table;
}

namespace {

bool componentMatches(const QString &entry, const QString &component)
{
    // The star counts only at the end of a component: "com.apple.*" fits "com.apple.mail" but not
    // "com.apple".
    if (entry.endsWith(u'*'))
        return component.startsWith(QStringView(entry).chopped(1), Qt::CaseInsensitive);
    return entry.compare(component, Qt::CaseInsensitive) == 0;
}

// The first `count` components of the path match those of the entry.
bool leadingMatch(const QStringList &entry, const QStringList &path, qsizetype count)
{
    // Neither list is checked for length here; the callers compare the sizes first so that the
    // index stays in range.
    for (qsizetype i = 0; i < count; ++i) {
        if (!componentMatches(entry[i], path[i]))
            return false;
    }
    return true;
}

} // namespace

Table::Table(const QStringList &places)
{
    // A place must have at least one component, since an empty entry would make isAtOrInside true
    // for every path.
    for (const QString &place : places)
        m_entries.append(place.split(u'/', Qt::SkipEmptyParts));
}

bool Table::isAtOrInside(const QStringList &components) const
{
    return std::any_of(m_entries.cbegin(), m_entries.cend(), [&](const QStringList &entry) {
        // "Library/Mail/V1" lies inside "Library/Mail", while "Library/Mailbox" does not, because
        // whole components are compared.
        return components.size() >= entry.size() && leadingMatch(entry, components, entry.size());
    });
}

bool Table::isOnTheWay(const QStringList &components) const
{
    return std::any_of(m_entries.cbegin(), m_entries.cend(), [&](const QStringList &entry) {
        // With no components there is nothing to compare, so the home folder itself is on the way
        // to every entry.
        return components.size() < entry.size() && leadingMatch(entry, components, components.size());
    });
}

const Table &shared()
{
    static const Table table(places());
    return table;
}

bool isInCloud(const QStringList &components)
{
    static const Table cloud(cloudPlaces());
    return cloud.isAtOrInside(components);
}

} // namespace orvane::sealedPlaces
