#include "OrvaneSpec/Tools/SealedPlaces.h"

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

using Split = QList<QStringList>;

Split split(const QStringList &table)
{
    Split entries;
    for (const QString &entry : table)
        entries.append(entry.toLower().split(u'/', Qt::SkipEmptyParts));
    return entries;
}

const Split &sealedEntries()
{
    static const Split entries = split(places());
    return entries;
}

const Split &cloudEntries()
{
    static const Split entries = split(cloudPlaces());
    return entries;
}

QStringList lowered(const QStringList &components)
{
    QStringList result;
    result.reserve(components.size());
    for (const QString &component : components)
        result.append(component.toLower());
    return result;
}

bool componentMatches(const QString &entry, const QString &component)
{
    if (entry.endsWith(u'*'))
        return component.startsWith(QStringView(entry).chopped(1));
    return entry == component;
}

} // namespace

bool isSealed(const QStringList &components)
{
    const QStringList path = lowered(components);
    for (const QStringList &entry : sealedEntries()) {
        const qsizetype shared = std::min(entry.size(), path.size());
        bool matches = true;
        for (qsizetype i = 0; i < shared && matches; ++i)
            matches = componentMatches(entry[i], path[i]);
        if (matches)
            return true;
    }
    return false;
}

bool isInCloud(const QStringList &components)
{
    const QStringList path = lowered(components);
    for (const QStringList &entry : cloudEntries()) {
        if (path.size() >= entry.size() && path.mid(0, entry.size()) == entry)
            return true;
    }
    return false;
}

} // namespace orvane::sealedPlaces
