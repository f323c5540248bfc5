/*
 * Builds the sentences around a page's files from its destination and a few facts. Each builder
 * asks the destination which alternative it holds, and the first match decides the wording. The
 * header line sends folder pages to a helper that counts files and folders apart, and gives other
 * destinations one count and size under a fitting noun. For a folder page, emptyState picks its
 * message by a FolderState, the answer folderState gives after looking at the path. No state is
 * kept here between calls.
 */
#include "OrvaneHomeUI/Browser/FilesPageWords.h"

#include "OrvaneDesign/Format/OrvaneFormat.h"
#include "OrvaneHomeUI/HomeModel/HomeRequests.h"
#include "OrvaneSpec/Tools/AppLibraries.h"
#include "Platform/Paths.h"

#include <QLocale>

#include <unistd.h>

namespace orvane::homeui::words {

using design::OrvaneFormat;

namespace {

struct Nouns {
    QString singular;
    QString plural;
};

// Folders never get here, because headerLine hands them to folderLine first. A smart list without
// a noun of its own drops out of the inner checks and shares "item" with the remaining
// destinations.
Nouns nounsFor(const HomeDestination &destination)
{
    if (destination.is<HomeDestination::Source>())
        return { QStringLiteral("file"), QStringLiteral("files") };
    if (const auto *list = destination.as<HomeDestination::List>()) {
        if (list->list == SmartList::screenshots || list->list == SmartList::oldScreenshots)
            return { QStringLiteral("screenshot"), QStringLiteral("screenshots") };
        if (list->list == SmartList::unusedApps)
            return { QStringLiteral("app"), QStringLiteral("apps") };
    }
    return { QStringLiteral("item"), QStringLiteral("items") };
}

QString upperFirst(QString text)
{
    // Indexing the first character needs a non-empty string, so empty text goes back as it came.
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    return text;
}

QString lowerFirst(QString text)
{
    if (!text.isEmpty())
        text[0] = text[0].toLower();
    return text;
}

// Three files and two folders give two parts, "3 files" with their size and "2 folders". Nothing
// is returned before the first load, so an unread folder isn't described as if it were empty.
std::optional<QString> folderLine(const PageFacts &facts, const QLocale &locale)
{
    if (!facts.hasLoaded)
        return std::nullopt;
    QList<FileItem> files;
    qint64 folders = 0;
    for (const FileItem &item : facts.items) {
        if (isPlainFolder(item))
            ++folders;
        else
            files.append(item);
    }
    std::vector<std::optional<QString>> parts;
    if (!files.isEmpty()) {
        // One file whose name isn't a library name is enough to show a size, and that size then
        // covers all the files, libraries included. When every file is a library, the line gives
        // their number alone.
        const bool anyPlainFile = std::any_of(files.begin(), files.end(), [](const FileItem &f) {
            return !appLibraries::isLibraryName(f.name);
        });
        parts.push_back(
            anyPlainFile
                ? OrvaneFormat::countAndSize(files.size(), FileItem::shownTotal(files),
                                             QStringLiteral("file"), QStringLiteral("files"), locale)
                : OrvaneFormat::count(files.size(), QStringLiteral("file"), QStringLiteral("files"), locale));
    }
    if (folders > 0)
        parts.push_back(
            OrvaneFormat::count(folders, QStringLiteral("folder"), QStringLiteral("folders"), locale));
    // This number counts files and folders together, since the cut applies to the whole list: 450
    // files and 50 folders read "showing the first 500".
    if (facts.isCut)
        parts.push_back(QStringLiteral("showing the first ")
                        + OrvaneFormat::count(facts.items.size(), locale));
    return OrvaneFormat::joined(parts);
}

} // namespace

std::optional<QString> headerLine(const PageFacts &facts)
{
    const QLocale locale;
    if (facts.destination.is<HomeDestination::Folder>())
        return folderLine(facts, locale);
    const Nouns nouns = nounsFor(facts.destination);
    const QString shown = OrvaneFormat::count(facts.items.size(), locale);
    // Known totals are used even before the files have loaded, so this check must stay ahead of
    // the one on hasLoaded. They may describe more files than the page lists.
    if (facts.known) {
        const QString totals = OrvaneFormat::countAndSize(facts.known->count, facts.known->bytes,
                                                          nouns.singular, nouns.plural, locale);
        if (!facts.isCut)
            return totals;
        // The totals keep describing the whole set while the second part tells which slice is
        // listed, such as "showing the newest 500" for a cut list of 500 items ordered by date,
        // descending.
        return OrvaneFormat::joined(
            { totals, QStringLiteral("showing ") + facts.order.phrase() + u' ' + shown });
    }
    if (!facts.hasLoaded)
        return std::nullopt;
    const QString counted = OrvaneFormat::countAndSize(facts.items.size(), FileItem::shownTotal(facts.items),
                                                       nouns.singular, nouns.plural, locale);
    if (!facts.isCut)
        return counted;
    // Without known totals, the count and size cover just the listed files, so the order's phrase
    // goes in front to mark them as a slice: "The largest 500 items" and their size.
    return upperFirst(facts.order.phrase()) + u' ' + counted;
}

std::optional<QString> detail(const HomeDestination &destination)
{
    if (const auto *list = destination.as<HomeDestination::List>())
        return rule(list->list);
    return std::nullopt;
}

QString loadingText(const HomeDestination &destination)
{
    if (const auto *kind = destination.as<HomeDestination::Kind>())
        return QStringLiteral("Finding your ") + title(kind->kind).toLower();
    if (const auto *list = destination.as<HomeDestination::List>())
        return QStringLiteral("Finding ") + title(list->list).toLower();
    if (const auto *source = destination.as<HomeDestination::Source>())
        return QStringLiteral("Finding files from ") + source->name;
    if (const auto *folder = destination.as<HomeDestination::Folder>())
        return QStringLiteral("Reading ") + displayName(folder->path);
    return QStringLiteral("Looking through your computer");
}

EmptyState emptyState(const HomeDestination &destination, FolderState folder, const BorrowedNames &names)
{
    // Apps get their own message because the general one speaks of "your folders".
    if (const auto *kind = destination.as<HomeDestination::Kind>()) {
        const QString name = title(kind->kind);
        const QString message = kind->kind == LibraryKind::apps
            ? QStringLiteral("Apps on this computer show up here.")
            : name + QStringLiteral(" in your folders show up here.");
        return { QStringLiteral("No ") + name.toLower(), symbol(kind->kind), message };
    }
    if (const auto *list = destination.as<HomeDestination::List>()) {
        const QString heading = list->list == SmartList::recents
            ? QStringLiteral("No recent files")
            : QStringLiteral("No ") + title(list->list).toLower();
        // The rule is a sentence of its own elsewhere, as in detail; here it continues one, so its
        // first letter is lowered.
        return { heading, symbol(list->list),
                 QStringLiteral("This list shows ") + lowerFirst(rule(list->list)) };
    }
    // An empty sourceSymbol function tests false and is not called, which would throw; the globe
    // stands in for it.
    if (const auto *source = destination.as<HomeDestination::Source>())
        return { QStringLiteral("No files from ") + source->name,
                 names.sourceSymbol ? names.sourceSymbol(source->name) : QStringLiteral("globe"),
                 QStringLiteral("Files you download from ") + source->name
                     + QStringLiteral(" show up here.") };
    if (const auto *shown = destination.as<HomeDestination::Folder>()) {
        // The folder state matters for this destination alone. The switch has no default, so a
        // value outside the three cases would fall through to the general "Nothing here".
        switch (folder) {
        case FolderState::present:
            return { QStringLiteral("This folder is empty"), QStringLiteral("folder"),
                     QStringLiteral("Files you put in ") + displayName(shown->path)
                         + QStringLiteral(" show up here.") };
        case FolderState::unreadable:
            return { names.appName + QStringLiteral(" cannot read this folder"), QStringLiteral("lock"),
                     QStringLiteral("Give your user read access to it in the file manager, under Properties "
                                    "› Permissions.") };
        case FolderState::missing:
            return { QStringLiteral("This folder is not there"), QStringLiteral("questionmark.folder"),
                     QStringLiteral("It may have been moved or renamed since it was listed.") };
        }
    }
    return { QStringLiteral("Nothing here"), QStringLiteral("doc"), QString() };
}

// Whatever isFolder turns down is reported as missing, before permissions are asked about.
FolderState folderState(const QString &path)
{
    if (!platform::isFolder(path))
        return FolderState::missing;
    // Listing a folder takes read permission and reaching its entries takes search permission,
    // which is the execute bit, so both are required. Any failure of access counts as unreadable.
    return ::access(path.toUtf8().constData(), R_OK | X_OK) == 0 ? FolderState::present
                                                                 : FolderState::unreadable;
}

std::optional<QString> rowDetail(const HomeDestination &destination, const FileItem &item,
                                 const QLocale &locale, const QTimeZone &zone)
{
    const auto when = [&](const QDateTime &date) { return design::OrvaneFormat::day(date, locale, zone); };
    const auto lowered = [](QString text) {
        if (!text.isEmpty())
            text[0] = text[0].toLower();
        return text;
    };
    if (destination.is<HomeDestination::Source>()) {
        // The creation date stands in when no modification date is known, the same choice
        // FileSorter makes when it orders by date.
        const auto date = item.modified ? item.modified : item.created;
        return design::OrvaneFormat::joined(
            { item.sources.isEmpty() ? std::nullopt
                                     : std::optional(QStringLiteral("From ") + item.sources.first()),
              date ? std::optional(when(*date)) : std::nullopt });
    }
    if (const auto *list = destination.as<HomeDestination::List>()) {
        if (list->list == SmartList::recents) {
            if (!item.lastOpened)
                return std::nullopt;
            // The second piece from the end is the parent folder's name: "/home/me/Papers/a.pdf"
            // gives "Papers". A file directly under the root gives an empty string.
            const QString folder = item.path.section(u'/', -2, -2);
            return design::OrvaneFormat::joined(
                { folder, QStringLiteral("Opened ") + lowered(when(*item.lastOpened)) });
        }
        // A missing date has a meaning for apps and is spelled out, while a recent file without
        // one gets no second line.
        if (list->list == SmartList::unusedApps)
            return item.lastOpened ? QStringLiteral("Last opened ") + lowered(when(*item.lastOpened))
                                   : QStringLiteral("Never opened");
    }
    return std::nullopt;
}

} // namespace orvane::homeui::words
