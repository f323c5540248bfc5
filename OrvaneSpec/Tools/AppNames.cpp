/*
 * Decides whether words a user said or typed mean a given app. The tests run from strict to loose:
 * a whole word of the app's name, then a known alias, then a near miss in spelling. The first that
 * succeeds settles it, so the order affects the cost but not the answer.
 */
#include "OrvaneSpec/Tools/AppNames.h"

#include "OrvaneSpec/Library/RequestWords.h"
#include "OrvaneSpec/Tools/ShownNames.h"

namespace orvane::appNames {

// Built once on first use and keyed by alias, with the full app names as the value. The rows are
// written the other way round, names first, so that several aliases can share one list of names.
const QHash<QString, QStringList> &aliases()
{
    static const QHash<QString, QStringList> table = [] {
        const struct {
            QStringList names;
            QStringList aliases;
        } rows[] = {
            { { "Google Chrome" }, { "chrome", "google chrome" } },
            { { "Visual Studio Code" }, { "vscode", "vs code", "code", "visual studio" } },
            { { "Microsoft Word" }, { "word" } },
            { { "Microsoft Excel" }, { "excel" } },
            { { "Microsoft PowerPoint" }, { "powerpoint" } },
            { { "Microsoft Outlook" }, { "outlook" } },
            { { "Microsoft Teams", "Microsoft Teams (work or school)" }, { "teams" } },
            { { "Microsoft OneNote" }, { "onenote" } },
            // The Zoom meeting app installs as "zoom.us"; its desktop entry on Linux is named "Zoom" or
            // "Zoom Workplace".
            { { "zoom.us", "Zoom", "Zoom Workplace" }, { "zoom" } },
            { { "System Settings" }, { "settings", "system preferences", "preferences", "prefs" } },
            { { "App Store" }, { "app store", "appstore" } },
            { { "Music" }, { "itunes", "apple music" } },
            { { "Messages" }, { "imessage", "imessages", "texts" } },
            { { "FaceTime" }, { "facetime" } },
            { { "Adobe Photoshop 2026", "Adobe Photoshop 2025", "Adobe Photoshop" }, { "photoshop" } },
            { { "Adobe Illustrator 2026", "Adobe Illustrator 2025", "Adobe Illustrator" },
              { "illustrator" } },
            { { "Adobe Acrobat", "Adobe Acrobat Reader" }, { "acrobat" } },
            { { "Firefox" }, { "firefox" } },
            { { "Microsoft Edge" }, { "edge" } },
            { { "WhatsApp" }, { "whatsapp" } },
            { { "Calculator" }, { "calculator", "calc" } },
            { { "Terminal" }, { "terminal" } },
            { { "Activity Monitor" }, { "activity monitor", "task manager" } },
            { { "Finder" }, { "finder" } },
            { { "ChatGPT" }, { "chatgpt" } },
            { { "Claude" }, { "claude" } },
            { { "Notion" }, { "notion" } },
            { { "Obsidian" }, { "obsidian" } },
            { { "Spotify" }, { "spotify" } },
        };
        QHash<QString, QStringList> aliases;
        for (const auto &row : rows) {
            // Inserting replaces, so an alias put in two rows would keep only the later row's
            // names.
            for (const QString &alias : row.aliases)
                aliases.insert(alias, row.names);
        }
        return aliases;
    }();
    return table;
}

int distance(const QString &a, const QString &b)
{
    const QStringList left = textCharacters(a);
    const QStringList right = textCharacters(b);
    // Callers accept a distance of 2 at most, so 3 simply means too far and spares the alignment.
    // "spotify" and "zoom" differ by 3 characters in length and stop here.
    if (std::abs(left.size() - right.size()) > 2)
        return 3;
    return alignmentDistance(left, right);
}

bool matches(const QString &appName, const QString &spoken)
{
    // Lowered and without ".app", so that a bundle's file name and its plain name compare alike
    // with the alias table below.
    QString appText = appName.toLower();
    if (appText.endsWith(QLatin1String(".app")))
        appText.chop(4);
    const QStringList appWords = RequestWords::words(appText);
    const QStringList spokenWords = RequestWords::words(spoken);

    // Words of one or two characters and "app" itself are left out, since they would tie an app to
    // almost any request. "App Store" is known by "store" alone here.
    QStringList significant;
    for (const QString &word : appWords) {
        if (textCharacters(word).size() > 2 && word != QLatin1String("app"))
            significant.append(word);
    }
    for (const QString &word : significant) {
        if (spokenWords.contains(word))
            return true;
    }

    // An alias counts only for exactly the app names it stands for.
    const QString padded = u' ' + spokenWords.join(u' ') + u' ';
    // The blanks around both texts make an alias match whole words only, also at either end and
    // when it has several words: "vs code" is found in "open vs code", but "code" is not found in
    // "decode".
    for (auto it = aliases().cbegin(); it != aliases().cend(); ++it) {
        const bool forThisApp = std::any_of(it.value().cbegin(), it.value().cend(),
                                            [&](const QString &name) { return name.toLower() == appText; });
        if (forThisApp && padded.contains(u' ' + it.key() + u' '))
            return true;
    }

    // Joined without blanks so that a name spoken as one word can match. When no word was
    // significant this is empty, and the spoken words tested below, at least 4 characters long,
    // are all too far from it.
    const QString compact = significant.join(QString());
    const qsizetype compactLength = textCharacters(compact).size();
    for (const QString &word : spokenWords) {
        if (textCharacters(word).size() <= 3)
            continue;
        const int toCompact = distance(word, compact);
        // Longer names tolerate more: "spotify" with 7 characters allows a distance of 1,
        // "googlechrome" with 12 allows 2.
        if ((toCompact <= 1 && compactLength < 8) || (toCompact <= 2 && compactLength >= 8))
            return true;
        // A single word of a long name is tried too, because the joined form would be far too long
        // for it. The limit stays at 1 here whatever the word's length.
        for (const QString &part : significant) {
            if (textCharacters(part).size() > 3 && distance(word, part) <= 1)
                return true;
        }
    }
    return false;
}

} // namespace orvane::appNames
