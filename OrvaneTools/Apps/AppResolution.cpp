/*
 * Turns a name the agent typed into one app of a given list, in passes that each run only when the
 * one before matched nothing. The first pass wants the whole name or an identifier, the second
 * wants every typed word in the app's name, and the last only gathers similar names for the
 * failure sentence. Comparison uses folded text, while messages quote the typed spelling. When a
 * pass leaves several entries of one name, preferredApp chooses by running state and then by
 * appPlace.
 */
#include "OrvaneTools/Apps/AppResolution.h"

#include "OrvaneTools/Wording/ToolWording.h"

#include <QSet>

#include <algorithm>

namespace orvane::tools {

namespace {

using Kind = ToolFailure::Kind;

// The typed name: trimmed, one app ending dropped, then only the last part of a path.
QString typedAppName(const QString &name)
{
    // The ending goes before the path is cut, so "/Applications/Firefox.app" becomes
    // "/Applications/Firefox" and then "Firefox".
    QString typed = name.trimmed();
    for (const QLatin1String ending : { QLatin1String(".app"), QLatin1String(".desktop") })
        if (typed.endsWith(ending, Qt::CaseInsensitive)) {
            typed.chop(ending.size());
            break;
        }
    if (typed.contains(u'/')) {
        qsizetype end = typed.size();
        // Trailing slashes are left out of the last part: in "a/b//" end moves from 5 to 3 and
        // start is 2, which gives "b". The loop stops at 1, so "/" alone has start equal to end
        // and stays "/".
        while (end > 1 && typed[end - 1] == u'/')
            --end;
        const qsizetype start = typed.lastIndexOf(u'/', end - 1) + 1;
        typed = start < end ? typed.mid(start, end - start) : QStringLiteral("/");
    }
    return typed;
}

// The key must already be folded, since only the app's identifier is lowered here.
bool matchesIdentifier(const MacApp &app, const QString &key)
{
    if (!app.bundleIdentifier)
        return false;
    const QString identifier = app.bundleIdentifier->toLower();
    // Linux apps are often called by their program's name, the last part of the desktop id.
    return identifier == key || identifier.section(u'.', -1) == key;
}

QStringList wordsOf(const QString &folded)
{
    // Skipping empty parts keeps a double space from adding an empty word, which no app name could
    // match.
    return folded.split(u' ', Qt::SkipEmptyParts);
}

// Their own names, exact duplicates removed, in text order.
QStringList sortedNames(const QList<MacApp> &apps)
{
    QStringList names;
    for (const MacApp &app : apps)
        if (!names.contains(app.name))
            names.append(app.name);
    sortInTextOrder(names);
    return names;
}

} // namespace

void sortInTextOrder(QStringList &names)
{
    // Comparing code points rather than UTF-16 units puts characters beyond U+FFFF after all
    // others; their surrogates would otherwise sort before U+E000 to U+FFFF. Names equal after
    // composition keep their given order.
    std::stable_sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        return a.normalized(QString::NormalizationForm_C).toUcs4()
            < b.normalized(QString::NormalizationForm_C).toUcs4();
    });
}

AppPlace appPlace(const QUrl &location)
{
    const QString path = location.isLocalFile() ? location.toLocalFile() : location.path();
    if (path.startsWith(QLatin1String("/Applications/")))
        return AppPlace::shared;
    if (path.startsWith(QLatin1String("/System/")))
        return AppPlace::system;
    // A desktop entry lies in "<data folder>/applications/", perhaps in a folder below it; the data
    // folder tells who installed it, by its own path under whatever root the tree has.
    const qsizetype applications = path.lastIndexOf(QLatin1String("/applications/"));
    if (applications < 0)
        return AppPlace::user;
    // The view ends before the slash: "/usr/share/applications/org.gnome.Evince.desktop" leaves
    // "/usr/share", which is what the endings below are compared with.
    const QStringView data = QStringView(path).left(applications);
    static const QLatin1String shared[] = {
        QLatin1String("/usr/local/share"),
        QLatin1String("/var/lib/flatpak/exports/share"),
        QLatin1String("/var/lib/snapd/desktop"),
    };
    for (const QLatin1String place : shared)
        if (data.endsWith(place))
            return AppPlace::shared;
    if (data.endsWith(QLatin1String("/usr/share")))
        return AppPlace::system;
    return AppPlace::user;
}

std::optional<MacApp> preferredApp(const QList<MacApp> &apps)
{
    if (apps.isEmpty())
        return std::nullopt;
    // The numeric values of AppPlace serve as ranks, with 0 for a running app ahead of shared at
    // 1. Renumbering the enum would change which entry wins.
    const auto rank
        = [](const MacApp &app) { return app.processIdentifier ? 0 : int(appPlace(app.location)); };
    const MacApp *chosen = &apps.first();
    // The strict comparison keeps the earlier entry on a tie.
    for (const MacApp &app : apps)
        if (rank(app) < rank(*chosen))
            chosen = &app;
    return *chosen;
}

Expected<MacApp, ToolFailure> resolveAppName(const QString &name, const QList<MacApp> &apps,
                                             const QString &hint)
{
    const QString typed = typedAppName(name);
    const QString key = foldForMatching(typed);
    if (key.isEmpty())
        return unexpected(ToolFailure {
            Kind::invalid, QStringLiteral("No app was named. Give the app's name, such as Firefox.") });

    QList<MacApp> exact;
    for (const MacApp &app : apps)
        if (foldForMatching(app.name) == key || matchesIdentifier(app, key))
            exact.append(app);
    if (!exact.isEmpty())
        return *preferredApp(exact);

    const QStringList keyWords = wordsOf(key);
    QList<MacApp> byWords;
    // Counts distinct names, not entries: a running and an installed Firefox are one name and
    // resolve, while two different names are ambiguous.
    QSet<QString> foldedNames;
    for (const MacApp &app : apps) {
        const QString folded = foldForMatching(app.name);
        const QStringList own = wordsOf(folded);
        // Word order doesn't matter, but each word must match whole: "code studio" fits "Visual
        // Studio Code", "stud" does not.
        if (std::all_of(keyWords.cbegin(), keyWords.cend(),
                        [&](const QString &w) { return own.contains(w); })) {
            byWords.append(app);
            foldedNames.insert(folded);
        }
    }
    if (foldedNames.size() == 1)
        return *preferredApp(byWords);
    if (foldedNames.size() > 1)
        return unexpected(ToolFailure { Kind::invalid,
                                        u'"' + typed + QStringLiteral("\" could mean several apps: ")
                                            + nameList(sortedNames(byWords), 8)
                                            + QStringLiteral(". Give the full name of one.") });

    QList<MacApp> alike;
    for (const MacApp &app : apps) {
        const QString folded = foldForMatching(app.name);
        // Containment counts both ways, so "firef" and "firefoxes" both suggest Firefox. An empty
        // folded name is skipped because every string contains it.
        if (!folded.isEmpty() && (folded.contains(key) || key.contains(folded)))
            alike.append(app);
    }
    const QString suggestion = alike.isEmpty()
        ? hint
        : QString(QStringLiteral("Did you mean ") + nameList(sortedNames(alike), 6) + u'?');
    return unexpected(ToolFailure { Kind::notFound,
                                    QStringLiteral("No app named \"") + typed
                                        + QStringLiteral("\" was found. ") + suggestion });
}

} // namespace orvane::tools
