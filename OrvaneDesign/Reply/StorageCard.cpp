/*
 * Prepares the storage card: a coloured bar of the largest categories and a list of rows below it.
 * `StorageParts` chooses the kinds that get a colour and a segment, and adds a gray remainder; its
 * `rows` then lists those kinds first and the other candidates after them.
 * `StorageCardWords::card` builds the parts once and formats them for QML. `volumeName` and
 * `volumeRotates` stand apart from this path: they ask the system about the volume that holds the
 * home folder.
 */
#include "OrvaneDesign/Reply/StorageCard.h"

#include "OrvaneDesign/Format/OrvaneFormat.h"
#include "OrvaneDesign/Words/StorageWords.h"

#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <QVariantList>

#include <algorithm>

namespace orvane::design {

namespace {

const QString everythingElse = QStringLiteral("everything-else");

// Empty and protected categories get no segment of their own and no row. Space they take up can
// still show in "Everything else", which is worked out from the volume's used space and not from
// the categories.
bool isCandidate(const StorageCategoryInfo &category)
{
    return category.bytes > 0 && category.safety != StorageSafety::protected_;
}

// Stable, so categories of equal size keep the order they came in; the constructor relies on this
// when it sorts `kinds`.
void largestFirst(QList<StorageCategoryInfo> &categories)
{
    std::stable_sort(
        categories.begin(), categories.end(),
        [](const StorageCategoryInfo &a, const StorageCategoryInfo &b) { return a.bytes > b.bytes; });
}

// The sysfs folder of the disk that holds the block device of the home folder `home` (the partition's
// parent).
QString homeDiskFolder(const QString &home)
{
    if (home.isEmpty())
        return {};
    // Only the device's last part is needed: "/dev/sda2" gives "sda2", its name under
    // /sys/class/block.
    const QString device = QFileInfo(QString::fromUtf8(QStorageInfo(home).device())).fileName();
    if (device.isEmpty())
        return {};
    // The entries there are symbolic links. Resolving the link leads to the real folder, where a
    // partition lies inside its disk's folder; the path is empty if the device has no such entry.
    const QString block = QFileInfo(QStringLiteral("/sys/class/block/") + device).canonicalFilePath();
    if (block.isEmpty())
        return {};
    // Only a partition has a `partition` file, and its parent is the disk. A file system on a
    // whole disk has none, and its own folder is the answer.
    if (QFileInfo::exists(block + QStringLiteral("/partition")))
        return QFileInfo(block).absolutePath();
    return block;
}

// Reads a short system file. A file that cannot be opened gives the same empty text as an empty
// one, and trimming removes the line's end, which the comparison with "1" in `volumeRotates`
// needs.
QString firstLine(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readLine(256)).trimmed();
}

} // namespace

StorageParts::StorageParts(const StorageOverview &overview)
{
    QList<StorageCategoryInfo> candidates;
    for (const StorageCategoryInfo &category : overview.categories)
        if (isCandidate(category))
            candidates.append(category);
    // Sorted before the groups are filled, so the three places in each go to its largest
    // categories.
    largestFirst(candidates);

    static const QString safePalette[]
        = { QStringLiteral("green"), QStringLiteral("mint"), QStringLiteral("teal") };
    static const QString otherPalette[]
        = { QStringLiteral("blue"), QStringLiteral("purple"), QStringLiteral("orange") };
    QList<StorageCategoryInfo> safe;
    QList<StorageCategoryInfo> others;
    for (const StorageCategoryInfo &category : candidates) {
        const bool regenerable = category.safety == StorageSafety::regenerable;
        QList<StorageCategoryInfo> &group = regenerable ? safe : others;
        // The group's size before the append is also the palette index, so this limit keeps the
        // index within the three colours. Regenerable categories of 9, 7, 5 and 2 GB get green,
        // mint and teal; the fourth gets no colour and no segment, and `rows` picks it up later.
        if (group.size() == 3)
            continue;
        colors.insert(category.id, (regenerable ? safePalette : otherPalette)[group.size()]);
        group.append(category);
    }
    // Regenerable first among equal sizes: the stable sort keeps that order.
    kinds = safe + others;
    largestFirst(kinds);

    quint64 kindBytes = 0;
    for (const StorageCategoryInfo &kind : std::as_const(kinds)) {
        segments.append({ kind.id, kind.title, kind.bytes, colors.value(kind.id),
                          kind.safety == StorageSafety::regenerable });
        kindBytes += kind.bytes;
    }
    // The sizes are unsigned, so an available size above the total would wrap to a huge number; it
    // counts as nothing used.
    const quint64 used = overview.volumeAvailable > overview.volumeTotal
        ? 0
        : overview.volumeTotal - overview.volumeAvailable;
    // With a total of 500 GB, 200 available and kinds of 180, 300 are used and the remainder is
    // 120. When the kinds reach or exceed the used space there is no remainder, and the test also
    // keeps the subtraction from wrapping.
    if (kindBytes < used)
        segments.append({ everythingElse, QStringLiteral("Everything else"), used - kindBytes,
                          QStringLiteral("gray"), false });
    // Taken from the overview and not summed from the segments, so it can differ from what the
    // regenerable segments add up to.
    safeBytes = overview.readyBytes();
}

QList<StorageCategoryInfo> StorageParts::rows(const StorageOverview &overview) const
{
    QList<StorageCategoryInfo> rest;
    // Having a colour marks a category as already among `kinds`. Pass the overview the parts were
    // built from, or categories could repeat or go missing.
    for (const StorageCategoryInfo &category : overview.categories)
        if (isCandidate(category) && !colors.contains(category.id))
            rest.append(category);
    largestFirst(rest);
    // The two lists are sorted apart, so a large fourth regenerable category still comes after a
    // smaller kind that has a colour.
    return kinds + rest;
}

QString StorageCardWords::rowLine(const StorageCategoryInfo &category, const QLocale &locale)
{
    // The words on what can go are for categories where only a part is ready. If nothing or
    // everything is ready, or `canGo` has no words, the note is used, and without a note the count
    // of items.
    if (category.safety == StorageSafety::regenerable && !category.byItsOwnTool && category.readyBytes > 0
        && category.readyBytes < category.bytes)
        if (const std::optional<QString> words = StorageWords::canGo(category, locale))
            return *words;
    if (category.note)
        return *category.note;
    return OrvaneFormat::count(category.itemCount, QStringLiteral("item"), QStringLiteral("items"), locale);
}

std::optional<QString> StorageCardWords::safetyLabel(StorageSafety safety)
{
    // Protected categories have no label. `rows` leaves them out, so the card does not come to ask
    // for one.
    switch (safety) {
    case StorageSafety::regenerable:
        return QStringLiteral("Safe to free");
    case StorageSafety::reviewItems:
        return QStringLiteral("You choose");
    case StorageSafety::yours:
        return QStringLiteral("Yours");
    case StorageSafety::protected_:
        break;
    }
    return std::nullopt;
}

QString StorageCardWords::safetySymbol(StorageSafety safety)
{
    switch (safety) {
    case StorageSafety::regenerable:
        return QStringLiteral("checkmark.seal.fill");
    case StorageSafety::reviewItems:
        return QStringLiteral("hand.point.up.left");
    case StorageSafety::yours:
        return QStringLiteral("person.crop.circle");
    case StorageSafety::protected_:
        break;
    }
    return {};
}

QString StorageCardWords::volumeName(const QString &home)
{
    if (home.isEmpty())
        return {};
    // The volume's own label comes first, then the disk's model from sysfs, and last the path
    // where the volume is mounted.
    const QStorageInfo volume(home);
    if (!volume.name().isEmpty())
        return volume.name();
    const QString disk = homeDiskFolder(home);
    if (!disk.isEmpty())
        if (const QString model = firstLine(disk + QStringLiteral("/device/model")); !model.isEmpty())
            return model;
    return volume.rootPath();
}

bool StorageCardWords::volumeRotates(const QString &home)
{
    const QString disk = homeDiskFolder(home);
    // False also when the disk cannot be found or the file cannot be read, so false does not prove
    // that the disk has no spinning parts.
    return !disk.isEmpty() && firstLine(disk + QStringLiteral("/queue/rotational")) == u"1";
}

QVariantMap StorageCardWords::card(const StorageOverview &overview, const QLocale &locale)
{
    const StorageParts parts(overview);
    QVariantList segments;
    QStringList barWords;
    for (const StorageParts::Segment &segment : parts.segments) {
        const QString size = OrvaneFormat::bytes(segment.bytes, locale);
        // Bytes go to QML as a double, the number type of JavaScript, which is exact up to 2^53.
        segments.append(QVariantMap { { QStringLiteral("id"), segment.id },
                                      { QStringLiteral("title"), segment.title },
                                      { QStringLiteral("size"), size },
                                      { QStringLiteral("bytes"), double(segment.bytes) },
                                      { QStringLiteral("color"), segment.color },
                                      { QStringLiteral("safe"), segment.isSafe } });
        // Collected in the order of the segments, so the bar's label reads the parts as they are
        // drawn, as in "Caches 4 GB, Everything else 120 GB".
        barWords.append(segment.title + u' ' + size);
    }
    QVariantList rows;
    // Rows without a colour of their own fall back to gray, the colour of the "Everything else"
    // segment that holds their bytes.
    for (const StorageCategoryInfo &category : parts.rows(overview))
        rows.append(QVariantMap {
            { QStringLiteral("id"), category.id },
            { QStringLiteral("title"), category.title },
            { QStringLiteral("line"), rowLine(category, locale) },
            { QStringLiteral("size"), OrvaneFormat::bytes(category.bytes, locale) },
            { QStringLiteral("color"), parts.colors.value(category.id, QStringLiteral("gray")) },
            { QStringLiteral("safety"), toString(category.safety) },
            { QStringLiteral("label"), safetyLabel(category.safety).value_or(QString()) },
            { QStringLiteral("symbol"), safetySymbol(category.safety) },
            { QStringLiteral("explanation"), category.explanation },
            { QStringLiteral("folder"), category.folder.value_or(QString()) },
        });
    // `total` becomes 1 for a volume of size 0, so a segment's share can be divided by it, and
    // `safe` is empty when there is nothing to free.
    return {
        { QStringLiteral("available"),
          QString(OrvaneFormat::bytes(overview.volumeAvailable, locale) + QStringLiteral(" available of ")
                  + OrvaneFormat::bytes(overview.volumeTotal, locale)) },
        { QStringLiteral("safe"),
          parts.safeBytes > 0 ? OrvaneFormat::bytes(parts.safeBytes, locale) : QString() },
        { QStringLiteral("segments"), segments },
        { QStringLiteral("barLabel"), barWords.join(QStringLiteral(", ")) },
        { QStringLiteral("total"), overview.volumeTotal == 0 ? 1.0 : double(overview.volumeTotal) },
        { QStringLiteral("rows"), rows },
        { QStringLiteral("partial"), overview.isPartial },
    };
}

} // namespace orvane::design
