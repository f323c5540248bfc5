/*
 * Decides which actions a menu offers for some files, and which apps one file can be opened with,
 * without carrying any of them out. `FileMenuFacts::read` finds out what is on disk;
 * `fileMenuEntries` joins those facts, matched to the files by position, with the caller's flags
 * and the commands that are set, and appends entries in menu order. `openWithApps` filters, sorts
 * and limits a given list of apps, taking their names from a function such as `appDisplayName`.
 */
#include "OrvaneDesign/Files/FileMenu.h"

#include "OrvaneCore/ComputerWords.h"
#include "OrvaneCore/FileReading.h"
#include "OrvaneCore/NameOrder.h"
#include "OrvaneCore/NameParts.h"
#include "OrvaneDesign/Files/FileViewReaders.h"
#include "OrvaneDesign/Format/OrvaneFormat.h"
#include "OrvaneSpec/Tools/AppLibraries.h"
#include "Platform/ContentTypes.h"
#include "Platform/DesktopApps.h"
#include "Platform/Paths.h"

#include <QFileInfo>
#include <QSet>

#include <algorithm>

namespace orvane::design {

FileMenuFacts FileMenuFacts::read(const QUrl &file)
{
    if (!file.isLocalFile())
        return {};
    // The shared pointer keeps the reader alive for the whole call. With no reader, or no facts
    // from it, the file counts as not existing and gets no entries.
    const std::shared_ptr<const FileViewReading> reader = fileViewReaders::current();
    const std::optional<FileViewFacts> facts = reader ? reader->facts(platform::urlPath(file)) : std::nullopt;
    if (!facts)
        return {};
    FileMenuFacts known;
    known.exists = true;
    known.isPlainFolder = facts->isFolder;
    // An empty type is left unset, so a content type that is present is never an empty string.
    if (!facts->contentType.isEmpty())
        known.contentType = facts->contentType;
    return known;
}

bool hasReadableText(const QString &contentType)
{
    const std::optional<platform::ContentType> type = platform::ContentType::withIdentifier(contentType);
    if (!type)
        return false;
    if (type->conformsTo(QStringLiteral("com.adobe.pdf")))
        return true;
    // SVG conforms to the general image type, so it has to be excluded by its own identifier: a
    // PNG passes, an SVG does not.
    return type->conformsTo(QStringLiteral("public.image"))
        && !type->conformsTo(QStringLiteral("public.svg-image"));
}

namespace {

// The number is formatted for the locale: "Open ", 3 and " Items" give "Open 3 Items", and 1200
// may read "1,200".
QString counted(const QString &before, qsizetype n, const QString &after, const QLocale &locale)
{
    return before + OrvaneFormat::count(n, locale) + after;
}

} // namespace

QList<FileMenuEntry> fileMenuEntries(const FileMenuInput &input, const FileCommands &commands,
                                     const QLocale &locale)
{
    using Kind = FileMenuEntry::Kind;
    QList<QUrl> existing;
    QList<QUrl> textFiles;
    for (qsizetype at = 0; at < input.files.size(); ++at) {
        // The facts may be fewer than the files, as when they have not been read yet. With three
        // files and one fact, the last two are left out.
        if (at >= input.facts.size() || !input.facts.at(at).exists)
            continue;
        const QUrl &file = input.files.at(at);
        existing.append(file);
        const std::optional<QString> &type = input.facts.at(at).contentType;
        if (file.isLocalFile() && type && hasReadableText(*type))
            textFiles.append(file);
    }
    if (existing.isEmpty())
        return {};

    // Titles and actions can differ in number: with three files given and one gone, the title
    // reads "Open 3 Items" while the entry holds two.
    const qsizetype n = input.files.size();
    const bool one = n == 1;
    // A single file is known to exist at this point, because `existing` is not empty, so its facts
    // can be read below without another test.
    const std::optional<QUrl> single = one ? std::optional(input.files.first()) : std::nullopt;
    QList<FileMenuEntry> entries;
    const auto add = [&entries](Kind kind, QString title, QString symbol, QList<QUrl> files,
                                bool dividerBefore = false, bool destructive = false) {
        entries.append(
            { kind, std::move(title), std::move(symbol), dividerBefore, destructive, std::move(files) });
    };

    // Preview depends on the caller's flag alone, whereas Open also appears when only the command
    // is set.
    if (input.hasPreview)
        add(Kind::quickLook, words::preview.toString(), QStringLiteral("eye"), existing);
    if (input.hasOpen || commands.open)
        add(Kind::open,
            one ? QStringLiteral("Open")
                : counted(QStringLiteral("Open "), n, QStringLiteral(" Items"), locale),
            QStringLiteral("arrow.up.forward.app"), existing);
    if (single && commands.openWith && commands.canHandOver && commands.canHandOver(*single))
        add(Kind::openWith, QStringLiteral("Open With"), QStringLiteral("arrow.up.right.square"),
            { *single });
    if (commands.reveal)
        add(Kind::reveal, words::showInFileManager.toString(), QStringLiteral("folder"), existing);

    // Copy and Copy Path need no command, as the model fills the clipboard itself. Any existing
    // file therefore gets at least these two entries.
    add(Kind::copy,
        one ? QStringLiteral("Copy") : counted(QStringLiteral("Copy "), n, QStringLiteral(" Items"), locale),
        QStringLiteral("doc.on.doc"), existing, true);
    add(Kind::copyPath, one ? QStringLiteral("Copy Path") : QStringLiteral("Copy Paths"),
        QStringLiteral("link"), existing);
    // This entry carries only the readable files: from a PNG, an SVG and a folder it takes the
    // PNG.
    if (!textFiles.isEmpty() && commands.copyText)
        add(Kind::copyText, QStringLiteral("Copy Text"), QStringLiteral("text.viewfinder"), textFiles);
    // A set `fence` removes Share even when there is a command for it.
    if (!commands.fence && commands.share)
        add(Kind::share, QStringLiteral("Share…"), QStringLiteral("square.and.arrow.up"), existing);

    // Both commands must be set before either entry is offered, so a folder pinned from here can
    // also be unpinned.
    if (single && input.facts.first().isPlainFolder
        && !appLibraries::isLibraryName(platform::itemName(platform::urlPath(*single))) && commands.pin
        && commands.unpin) {
        // Being pinned is tested first and `canPin` is not asked then, so a pinned folder can be
        // unpinned even if it could not be pinned again.
        if (commands.isPinned && commands.isPinned(*single))
            add(Kind::unpin, QStringLiteral("Unpin from Sidebar"), QStringLiteral("pin.slash"), { *single },
                true);
        else if (commands.canPin && commands.canPin(*single))
            add(Kind::pin, QStringLiteral("Pin to Sidebar"), QStringLiteral("pin"), { *single }, true);
    }

    // A reason for the agent being unavailable hides Ask even when the caller has its own.
    if (!input.agentUnavailable && (input.hasAsk || commands.ask))
        add(Kind::ask,
            one ? QStringLiteral("Ask Orvane About This…")
                : counted(QStringLiteral("Ask Orvane About These "), n, QStringLiteral(" Items…"), locale),
            QStringLiteral("sparkles"), existing, true);

    // One file that cannot be removed takes Delete away for the whole selection, rather than
    // leaving an entry that deletes only part of it.
    if (commands.remove && commands.canRemove
        && std::all_of(existing.begin(), existing.end(),
                       [&commands](const QUrl &file) { return commands.canRemove(file); }))
        add(Kind::remove,
            one ? QStringLiteral("Delete…")
                : counted(QStringLiteral("Delete "), n, QStringLiteral(" Items…"), locale),
            QStringLiteral("trash"), existing, true, true);
    return entries;
}

QList<OpenWithApp> openWithApps(const QUrl &file, const std::optional<QUrl> &defaultApp,
                                const QList<QUrl> &apps,
                                const std::function<QString(const QUrl &app)> &displayName)
{
    if (appLibraries::isInsideLibrary(platform::urlPath(file)))
        return {};
    // Compares normalised addresses, so "/a/./b.desktop" and "/a/b.desktop" count as the same app.
    const auto same = [](const QUrl &a, const QUrl &b) {
        return a.adjusted(QUrl::NormalizePathSegments | QUrl::StripTrailingSlash)
            == b.adjusted(QUrl::NormalizePathSegments | QUrl::StripTrailingSlash);
    };
    QList<OpenWithApp> others;
    for (const QUrl &app : apps) {
        // An app here is a desktop entry, where the file manager's apps are ".app" bundles.
        if (!app.fileName().toLower().endsWith(QLatin1String(".desktop")))
            continue;
        if (defaultApp && same(app, *defaultApp))
            continue;
        others.append({ app, displayName(app), false });
    }
    const QCollator collator = nameCollator();
    // Apps whose names compare equal keep the order they came in. This matters below, where only
    // the first of two identical names stays.
    std::stable_sort(others.begin(), others.end(), [&collator](const OpenWithApp &a, const OpenWithApp &b) {
        return collator.compare(a.name, b.name) < 0;
    });

    QList<OpenWithApp> listed;
    // The default app goes in front of the sorted ones and is not held to the ".desktop" ending.
    if (defaultApp)
        listed.append({ *defaultApp, displayName(*defaultApp), true });
    listed += others;
    QList<OpenWithApp> offered;
    QSet<QString> names;
    // With the default app in front, it wins over another app of the same name. The limit counts
    // names kept, not apps looked at: 21 apps of which two share a name still give 20.
    for (const OpenWithApp &app : std::as_const(listed)) {
        if (names.contains(app.name))
            continue;
        names.insert(app.name);
        offered.append(app);
        if (offered.size() == 20)
            break;
    }
    return offered;
}

QString appDisplayName(const QUrl &app)
{
    const QString path = platform::urlPath(app);
    // The app's entry, never a FIFO put in its place: the menu is made on the main thread.
    if (const auto text = readWholeFile(path, { .sizeLimit = 1 << 20 })) {
        if (const std::optional<platform::DesktopEntry> read = platform::parseDesktopEntry(*text))
            if (!read->name.isEmpty())
                return read->name;
    }
    // Reached when the entry cannot be read or parsed, or has an empty name: "editor.desktop" then
    // shows as "editor".
    return withoutExtension(platform::itemName(path));
}

} // namespace orvane::design
