/*
 * Turns storage figures into the English text and byte totals that describe what may be freed,
 * what stays and why. The functions keep no state, so each result follows from the arguments
 * alone. Headings come from one safety level, a line of status from one category, and the split of
 * space and the left-alone sentence from a whole overview. Those last two both read
 * regenerableRestBytes(), so the figure in the sentence matches the "Left alone" part.
 */
#include "OrvaneDesign/Words/StorageWords.h"

#include "OrvaneDesign/Format/OrvaneFormat.h"
#include "OrvaneSpec/Library/Formats.h"

namespace orvane::design::StorageWords {

namespace {

bool freeableHere(const StorageCategoryInfo &category)
{
    return category.readyToCleanBytes() > 0;
}

} // namespace

// The app name goes only into the explanatory text, never into the title, which is why shareParts
// can pass an empty name and read just the title. The protected level leaves the switch and takes
// the final return, which also catches a value outside the named cases.
StorageGroup group(StorageSafety safety, const QString &appName)
{
    switch (safety) {
    case StorageSafety::regenerable:
        return { QStringLiteral("Safe to free"),
                 QStringLiteral("Caches and build data that apps make again when they need them. ") + appName
                     + QStringLiteral(
                         " lists everything it will delete and asks before deleting it for good.") };
    case StorageSafety::reviewItems:
        return { QStringLiteral("Worth a look"),
                 QStringLiteral("Old installers, backups and devices that nothing makes again. ") + appName
                     + QStringLiteral(" sets aside only the ones you name, so they can be put back.") };
    case StorageSafety::yours:
        return { QStringLiteral("Yours"),
                 QStringLiteral("Your own files and apps, for their size only. ") + appName
                     + QStringLiteral(" never offers to delete them from here.") };
    case StorageSafety::protected_:
        break;
    }
    return { QStringLiteral("Kept safe"),
             QStringLiteral("The system itself, keys, mail and photo libraries. ") + appName
                 + QStringLiteral(" never touches them.") };
}

// The order of the checks matters. A category that isn't regenerable returns its note as it
// stands, which may be nothing; past that point there is always a line. The own-tool check comes
// before the byte checks, so such a category never says its bytes can go now.
std::optional<QString> canGo(const StorageCategoryInfo &category, const QLocale &locale)
{
    if (category.safety != StorageSafety::regenerable)
        return category.note;
    if (category.byItsOwnTool)
        return category.note.value_or(QStringLiteral("Only its own tool may clear it"));
    // Without the test for bytes above zero, an empty category would pass as 0 >= 0 and claim that
    // all of it can go.
    if (category.bytes > 0 && category.readyBytes >= category.bytes)
        return QStringLiteral("All of it can go now");
    if (category.readyBytes > 0) {
        QString line = OrvaneFormat::bytes(category.readyBytes, locale) + QStringLiteral(" can go now");
        if (const std::optional<QString> &more = category.restNote ? category.restNote : category.note)
            line += QStringLiteral(". ") + *more;
        return line;
    }
    return category.note.value_or(QStringLiteral("None of it can go yet"));
}

QString heldLine(const RecentlyDeletedInfo &info, const QLocale &locale)
{
    // Zero items take the plural wording, as only exactly one is singular.
    const bool one = info.items == 1;
    // The days are a plain figure: "1200 days", never "1,200 days".
    return OrvaneFormat::count(info.items, QStringLiteral("item"), QStringLiteral("items"), locale)
        + QStringLiteral(" Orvane set aside to free space. ") + (one ? u"It stays" : u"They stay")
        + QStringLiteral(" here ") + QString::number(info.keptDays) + QStringLiteral(" days so you can put ")
        + (one ? u"it" : u"them") + QStringLiteral(" back, then ") + (one ? u"is" : u"are")
        + QStringLiteral(" deleted for good.");
}

QString freeRequest(const QString &title)
{
    return QStringLiteral("Free up space by clearing ") + title;
}

std::optional<QString> freeRequest(const QList<StorageCategoryInfo> &categories, const QLocale &locale)
{
    QStringList titles;
    for (const StorageCategoryInfo &category : categories)
        if (freeableHere(category))
            titles.append(category.title);
    if (titles.isEmpty())
        return std::nullopt;
    // If englishList gives no value, the titles are joined with plain commas, so a non-empty list
    // always yields a request.
    return freeRequest(OrvaneFormat::englishList(titles, locale).value_or(titles.join(QStringLiteral(", "))));
}

QList<StoragePart> shareParts(const StorageOverview &overview)
{
    QList<StoragePart> parts {
        { QStringLiteral("regenerable"), group(StorageSafety::regenerable, {}).title, overview.readyBytes() },
        { QStringLiteral("leftAlone"), QStringLiteral("Left alone"), overview.regenerableRestBytes() },
    };
    for (const StorageSafety safety : allCases<StorageSafety>()) {
        // Regenerable bytes are already split into the first two parts, so adding them here would
        // count them twice.
        if (safety == StorageSafety::regenerable)
            continue;
        quint64 bytes = 0;
        // As the page's lists: a category that holds no file is no part of its group.
        for (const StorageCategoryInfo &category : overview.categories)
            if (category.safety == safety && category.holdsFiles())
                bytes += category.bytes;
        parts.append({ toString(safety), group(safety, {}).title, bytes });
    }
    quint64 counted = 0;
    for (const StoragePart &part : parts)
        counted += part.bytes;
    if (overview.unseenBytes > 0) {
        parts.append({ QStringLiteral("unseen"), QStringLiteral("Out of sight"), overview.unseenBytes });
    } else if (overview.isPartial) {
        // The values are unsigned, so the comparison stops the subtraction from wrapping to a huge
        // number. With a total of 1000, 400 available and 450 counted, used is 600 and 150 is
        // shown as not measured.
        const quint64 used = overview.volumeTotal > overview.volumeAvailable
            ? overview.volumeTotal - overview.volumeAvailable
            : 0;
        if (counted < used)
            parts.append({ QStringLiteral("unmeasured"), QStringLiteral("Not measured"), used - counted });
    }
    // Dropping empty parts last lets the code above add them freely; the list can end up empty.
    parts.removeIf([](const StoragePart &part) { return part.bytes == 0; });
    return parts;
}

std::optional<QString> leftAloneLine(const StorageOverview &overview, const QLocale &locale)
{
    const quint64 rest = overview.regenerableRestBytes();
    if (rest == 0)
        return std::nullopt;
    bool ownToolHolds = false;
    bool everyOtherReady = true;
    for (const StorageCategoryInfo &category : overview.categories) {
        if (category.safety != StorageSafety::regenerable)
            continue;
        if (category.byItsOwnTool && category.bytes > 0)
            ownToolHolds = true;
        // One category outside the own-tool group with bytes not ready is enough to clear this. If
        // an own-tool category holds 300 bytes and another has 200 of 200 ready, the reason names
        // only the tool; with 50 of 200 ready, it gives the combined reason.
        if (!category.byItsOwnTool && category.readyBytes < category.bytes)
            everyOtherReady = false;
    }
    const QString reason = !ownToolHolds
        ? QStringLiteral("an app that is open is using it, or it changed lately")
        : everyOtherReady
        ? QStringLiteral("only its own tool may clear it")
        : QStringLiteral(
            "an app that is open is using it, it changed lately, or only its own tool may clear it");
    return OrvaneFormat::bytes(rest, locale) + QStringLiteral(" more is left alone for now: ") + reason
        + QStringLiteral(".");
}

} // namespace orvane::design::StorageWords
