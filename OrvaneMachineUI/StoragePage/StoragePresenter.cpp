/*
 * Builds the page's whole view from one input value, without state or signals. The heading comes
 * first and is all there is until an overview exists; then follow the bar and its legend, the
 * notes, one section per safety class that has something to list, and the card about what was not
 * measured. Sizes are formatted in the caller's locale, and offers to free space appear only where
 * cleaning is enabled.
 */
#include "OrvaneMachineUI/StoragePage/StoragePresenter.h"

#include "OrvaneDesign/Format/OrvaneFormat.h"

#include <algorithm>

namespace orvane::machineui {

using design::OrvaneFormat;
namespace StorageWords = design::StorageWords;

namespace {

// Needs an overview in the input, since it is dereferenced unchecked; the caller returns early
// without one.
StorageSection section(StorageSafety safety, const StoragePageInput &input)
{
    const StorageOverview &overview = *input.overview;
    const design::StorageGroup group = StorageWords::group(safety, input.appName);
    StorageSection made { safety, group.title, group.explanation, 0, 0, std::nullopt, std::nullopt, {} };

    QList<StorageCategoryInfo> categories;
    for (const StorageCategoryInfo &category : overview.categories)
        if (category.safety == safety && category.bytes != 0 && category.holdsFiles())
            categories.append(category);
    // Largest first; the stable sort keeps categories of equal size in the overview's order, so
    // rows do not swap places between readings.
    std::stable_sort(categories.begin(), categories.end(),
                     [](const auto &a, const auto &b) { return a.bytes > b.bytes; });

    for (const StorageCategoryInfo &category : categories) {
        made.freeableBytes += category.readyToCleanBytes();
        // Other classes total the full size of their rows: 3 GB and 2 GB make 5 GB. The
        // regenerable class takes the overview's ready bytes below instead, so its total need not
        // match the sizes its rows show.
        if (safety != StorageSafety::regenerable)
            made.total += category.bytes;
    }
    if (safety == StorageSafety::regenerable) {
        made.total = overview.readyBytes();
        if (const std::optional<QString> rest = StorageWords::leftAloneLine(overview, input.locale))
            made.explanation += u' ' + *rest;
    }

    const bool offersFreeing = safety == StorageSafety::regenerable && input.cleaningEnabled;
    if (offersFreeing && made.freeableBytes > 0) {
        made.freeRequest = StorageWords::freeRequest(categories, input.locale);
        // The label depends on the request sentence, so a section never offers a button that has
        // nothing to ask.
        if (made.freeRequest)
            made.freeLabel = QStringLiteral("Free ") + OrvaneFormat::bytes(made.freeableBytes, input.locale);
    }
    for (const StorageCategoryInfo &category : categories) {
        StorageRow row { category, StorageWords::canGo(category, input.locale),
                         OrvaneFormat::bytes(category.bytes, input.locale), std::nullopt, std::nullopt };
        // The size is the whole category and the label only its ready part: with 2 GB of 5 GB
        // ready, the row shows 5 GB and offers to free 2 GB. A row with nothing ready gets no
        // offer.
        if (offersFreeing && category.readyToCleanBytes() > 0) {
            row.freeLabel
                = QStringLiteral("Free ") + OrvaneFormat::bytes(category.readyToCleanBytes(), input.locale);
            row.freeRequest = StorageWords::freeRequest(category.title);
        }
        made.rows.append(std::move(row));
    }
    return made;
}

// Called when access is missing, the scan was partial, or both. With both, the title speaks of the
// missing access and the card carries both lines and both actions.
StorageOutOfSight outOfSight(const StoragePageInput &input)
{
    const StorageOverview &overview = *input.overview;
    StorageOutOfSight card;
    card.title = overview.hasFullDiskAccess ? QStringLiteral("A quick scan")
                                            : QStringLiteral("Some of this computer is out of sight");
    if (!overview.hasFullDiskAccess) {
        // When the unseen amount is zero or less, the sentence does without a figure. The QString
        // around the first branch gives the conditional one result type even where concatenation
        // yields builder expressions of differing types.
        card.accessLine = overview.unseenBytes > 0
            ? QString(
                OrvaneFormat::bytes(overview.unseenBytes, input.locale) + QStringLiteral(" is in use where ")
                + input.appName
                + QStringLiteral(" cannot look without Full Disk Access: mail, messages, other apps' data "
                                 "and the system itself."))
            : QStringLiteral("Without Full Disk Access, ") + input.appName
                + QStringLiteral(" cannot look in mail, messages or other apps' data, so their size is not "
                                 "counted.");
        card.opensSettings = true;
    }
    if (overview.isPartial) {
        card.partialLine = QStringLiteral("A quick scan sizes only what ") + input.appName
            + QStringLiteral(" could free or point to. A full scan takes about a minute and only reads.");
        card.scansEverything = true;
    }
    return card;
}

} // namespace

QString storageHeadingLine(const std::optional<StorageOverview> &overview, const QDateTime &now,
                           const QLocale &locale)
{
    if (!overview)
        return QStringLiteral("Measuring");
    return OrvaneFormat::joined(
        { OrvaneFormat::bytes(overview->volumeAvailable, locale) + QStringLiteral(" available of ")
              + OrvaneFormat::bytes(overview->volumeTotal, locale),
          QStringLiteral("Checked ") + OrvaneFormat::ago(overview->scannedAt, now, locale) });
}

StoragePageView presentStoragePage(const StoragePageInput &input)
{
    StoragePageView view;
    view.headingLine = storageHeadingLine(input.overview, input.now, input.locale);
    // Only the heading is filled in here; measuring is lowered further down, once there are
    // figures.
    if (!input.overview)
        return view;
    const StorageOverview &overview = *input.overview;
    const QLocale &locale = input.locale;
    view.measuring = false;

    // The total is the whole volume, not the sum of the parts, so the parts need not fill the bar.
    view.barTotal = overview.volumeTotal;
    for (const design::StoragePart &part : StorageWords::shareParts(overview))
        view.barParts.append({ part.id, part.title, part.bytes, OrvaneFormat::bytes(part.bytes, locale) });
    // The legend repeats the bar's parts and adds the available space, which gets no segment of
    // its own in the bar.
    view.legend = view.barParts;
    view.legend.append({ QStringLiteral("available"), QStringLiteral("Available"), overview.volumeAvailable,
                         OrvaneFormat::bytes(overview.volumeAvailable, locale) });

    if (!input.cleaningEnabled)
        view.cleaningNote = input.asksOrvane
            ? QStringLiteral("Freeing space is off, so Orvane shows what could be freed and deletes nothing. "
                             "You can turn it on in Settings.")
            : QString(input.appName)
                + QStringLiteral(
                    " shows what fills this computer. To remove files, use Clean Up in Home: it asks "
                    "first, and Undo puts them back.");

    // The number of items decides, not their size, so held items of zero bytes still show the
    // section.
    if (input.recentlyDeleted && input.recentlyDeleted->items >= 1)
        view.held = StorageHeld { StorageWords::removedTitle,
                                  OrvaneFormat::bytes(input.recentlyDeleted->bytes, locale),
                                  StorageWords::heldLine(*input.recentlyDeleted, locale) };

    // The order of the enum's cases is the order of the sections on the page; a class without rows
    // is left out.
    for (const StorageSafety safety : allCases<StorageSafety>()) {
        StorageSection made = section(safety, input);
        if (!made.rows.isEmpty())
            view.sections.append(std::move(made));
    }
    if (!overview.hasFullDiskAccess || overview.isPartial)
        view.outOfSight = outOfSight(input);
    return view;
}

} // namespace orvane::machineui
