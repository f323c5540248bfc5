// The three forms a storage report is told in: the digest for the user, the detail lines and the data
// for the agent. Every text is fixed English.
#include "StorageCleaning/StorageReport.h"
#include "StorageCleaning/Wording.h"

#include <cmath>

namespace orvane::storage {
namespace {

QString plural(qint64 count, const char *one, const char *many)
{
    return QString::fromUtf8(count == 1 ? one : many);
}

JSONValue number(qint64 value)
{
    return JSONValue::integer(value);
}

QString titleOf(const QString &id)
{
    const Rule *rule = RuleTable::builtIn().rule(id);
    return titleInSentence(rule ? rule->title : id);
}

} // namespace

std::optional<QString> StorageReport::Category::closedLibraryNote() const
{
    const QStringList names = closedLibraryNames();
    if (names.isEmpty())
        return std::nullopt;
    return QStringLiteral("Orvane never opens ") + nameList(names, 6) + QStringLiteral(", so ")
        + plural(names.size(), "its size is", "their size is") + QStringLiteral(" not counted here.");
}

QString StorageReport::Category::detailLine(StorageAbilities abilities) const
{
    QString line = id + QStringLiteral(": ") + title + QStringLiteral(", ");
    const bool unreadable = isUnreadable();
    if (unreadable) {
        const bool privacy = std::any_of(items.begin(), items.end(), [](const Item &item) {
            return item.measurement.tally.privacyRefusals > 0;
        });
        line += QStringLiteral("could not be read")
            + (privacy ? QStringLiteral(" without Full Disk Access") : QString())
            + QStringLiteral(", so its size is not known");
    } else {
        if (isLowerBound())
            line += QStringLiteral("at least ");
        line += byteCountText(bytes) + QStringLiteral(" in ") + groupedNumber(itemCount()) + QLatin1Char(' ')
            + plural(itemCount(), "item", "items");
        if (unreadableCount() > 0)
            line += QStringLiteral(" (") + QString::number(unreadableCount())
                + QStringLiteral(" of them could not be read)");
        const qint64 tolerance = bytes < 20'000'020 ? 1'000'000 : bytes / 20;
        if (reclaimableBytes < bytes - tolerance)
            line += QStringLiteral(" (") + byteCountText(reclaimableBytes)
                + QStringLiteral(" would come back; the rest is shared with files that stay)");
        const QStringList libraries = closedLibraryNames();
        if (!libraries.isEmpty())
            line += QStringLiteral(" (not counting ") + nameList(libraries, 6)
                + QStringLiteral(", which Orvane never opens)");
    }
    switch (method.kind) {
    case FreeMethod::Kind::remove:
    case FreeMethod::Kind::hold:
        if (unreadable)
            break;
        line += QStringLiteral("; ") + byteCountText(readyBytes);
        if (method.kind == FreeMethod::Kind::remove)
            line += QStringLiteral(" can be freed now");
        else
            line += abilities.setsAside ? QStringLiteral(" can be set aside, only the items the user chooses")
                                        : QStringLiteral(" could be set aside item by item");
        if (!waiting.isEmpty()) {
            qint64 count = 0;
            for (const Waiting &group : waiting)
                count += group.count;
            line += QStringLiteral(" (") + groupedNumber(count) + QLatin1Char(' ')
                + plural(count, "item", "items") + QStringLiteral(" left alone: ") + waiting.first().reason
                + QLatin1Char(')');
        }
        if (method.kind == FreeMethod::Kind::remove) {
            const Rule *rule = RuleTable::builtIn().rule(id);
            if (rule && !rule->comesBack)
                line += QStringLiteral("; it does not come back");
        }
        break;
    case FreeMethod::Kind::ownersTool:
        line += QStringLiteral("; Orvane does not delete this. ") + method.instruction;
        break;
    case FreeMethod::Kind::show:
    case FreeMethod::Kind::never:
        break;
    }
    return line;
}

JSONValue StorageReport::Category::data() const
{
    JSONValue::Array waitingArray;
    for (const Waiting &group : waiting)
        waitingArray << JSONValue::fromPairs({ { "reason", group.reason },
                                               { "count", number(group.count) },
                                               { "bytes", number(group.bytes) } });
    JSONValue::Array largest;
    for (qsizetype i = 0; i < std::min<qsizetype>(8, items.size()); ++i)
        largest << JSONValue::fromPairs({ { "name", items[i].name },
                                          { "bytes", number(items[i].bytes) },
                                          { "ready", items[i].readiness.isReady() } });
    QList<std::pair<QString, JSONValue>> pairs {
        { "id", id },
        { "title", title },
        { "explanation", explanation },
        { "class", rawValue(safety) },
        { "bytes", number(bytes) },
        { "reclaimableBytes", number(reclaimableBytes) },
        { "readyBytes", number(readyBytes) },
        { "itemCount", number(itemCount()) },
        { "readyCount", number(readyCount) },
        { "fileCount", number(fileCount) },
        { "canBeFreed", isPlannable },
        { "canBeUndone", canBeUndone },
        { "preconditionHolds", preconditionHolds() },
        { "isUnreadable", isUnreadable() },
        { "unreadableCount", number(unreadableCount()) },
        { "isLowerBound", isLowerBound() },
        { "comesBack", comesBack() },
        { "chosenItemByItem", method.kind == FreeMethod::Kind::hold },
        { "waiting", JSONValue(waitingArray) },
        { "largest", JSONValue(largest) },
    };
    if (method.kind == FreeMethod::Kind::ownersTool)
        pairs.append({ "instruction", method.instruction });
    return JSONValue::fromPairs(pairs);
}

QString StorageReport::digest(StorageAbilities abilities) const
{
    QStringList sentences;
    const auto ready = readyCategories();
    if (ready.isEmpty()) {
        sentences << QStringLiteral("Nothing can be freed safely right now");
    } else {
        QStringList listed;
        for (qsizetype i = 0; i < std::min<qsizetype>(4, ready.size()); ++i)
            listed << titleInSentence(ready[i]->title) + QLatin1Char(' ')
                    + byteCountText(ready[i]->readyBytes);
        QString sentence = byteCountText(freeableNowBytes()) + QStringLiteral(" can be freed safely: ")
            + listed.join(QStringLiteral(", "));
        if (ready.size() > 4) {
            const qint64 more = ready.size() - 4;
            sentence
                += QStringLiteral(" and ") + groupedNumber(more) + plural(more, " more kind", " more kinds");
        }
        sentences << sentence;
    }
    if (waitingBytes() >= 1'000'000) {
        sentences << byteCountText(waitingBytes()) + QStringLiteral(" more is left alone for now");
        if (auto reason = largestWaitingReason()) {
            if (reason->endsWith(QLatin1Char('.')))
                reason->chop(1);
            sentences << QStringLiteral("The reason for the largest part of that: ") + *reason;
        }
    }
    if (ownersToolBytes() >= 1'000'000)
        sentences << byteCountText(ownersToolBytes())
                + QStringLiteral(" can only be cleared by the tool that owns it");
    if (setAsideBytes() >= 1'000'000)
        sentences << byteCountText(setAsideBytes())
                + (abilities.setsAside
                       ? QStringLiteral(" can be set aside, only the items you choose")
                       : QStringLiteral(" could be set aside item by item, which this copy of Orvane "
                                        "does not do yet"));
    if (pointedAtBytes() >= 1'000'000)
        sentences << byteCountText(pointedAtBytes())
                + QStringLiteral(
                         " is worth a look in the app that owns it, which Orvane never deletes itself");
    if (!held.isEmpty())
        sentences << QStringLiteral("Orvane is keeping ") + groupedNumber(held.size())
                + plural(held.size(), " item", " items") + QStringLiteral(" set aside (")
                + byteCountText(heldBytes()) + QStringLiteral("), which still ")
                + plural(held.size(), "takes", "take") + QStringLiteral(" up space");
    const QStringList unread = unreadPlaceCategories();
    if (!unread.isEmpty()) {
        const bool privacy = hasFullDiskAccess == std::optional<bool>(false)
            || std::any_of(gaps.begin(), gaps.end(), [](const PermissionGap &gap) {
                                 return gap.reason == PermissionGap::Reason::privacy;
                             });
        QStringList names;
        for (const QString &id : unread)
            names << titleOf(id);
        sentences << QStringLiteral("Some places could not be read")
                + (privacy ? QStringLiteral(" without Full Disk Access") : QString()) + QStringLiteral(": ")
                + nameList(names, 6);
    }
    return sentences.join(QStringLiteral(". ")) + QLatin1Char('.');
}

QString StorageReport::detail(StorageAbilities abilities) const
{
    QStringList lines;
    if (volume) {
        lines << QStringLiteral("Disk: ") + byteCountText(volume->importantBytes)
                + QStringLiteral(" free of ") + byteCountText(volume->totalBytes)
                + QStringLiteral("; the system can clear ")
                + byteCountText(std::max<qint64>(0, volume->importantBytes - volume->availableBytes))
                + QStringLiteral(" of that by itself when space is needed.");
    }
    const auto classSection = [&](SafetyClass safety, const QString &heading) {
        QList<const Category *> chosen;
        for (const Category &category : categories)
            if (category.safety == safety)
                chosen << &category;
        if (chosen.isEmpty())
            return;
        std::stable_sort(chosen.begin(), chosen.end(),
                         [](const Category *x, const Category *y) { return x->bytes > y->bytes; });
        lines << QString() << heading + QLatin1Char(':');
        for (const Category *category : chosen)
            lines << QStringLiteral("- ") + category->detailLine(abilities);
    };
    classSection(SafetyClass::a,
                 abilities.frees
                     ? QStringLiteral("Can be deleted for good, a whole category at a time; made again when "
                                      "needed unless its line says otherwise (class A)")
                     : QStringLiteral("Safe to delete, a whole category at a time; made again when needed "
                                      "unless its line says otherwise. This copy of Orvane measures it and "
                                      "deletes nothing (class A)"));
    classSection(SafetyClass::b, QStringLiteral("Worth a look; never taken as a category (class B)"));
    const auto setAside = setAsideItems();
    if (!setAside.isEmpty()) {
        lines << QString()
              << (abilities.setsAside
                      ? QStringLiteral("Items that can be set aside, each only if the user chooses it by "
                                       "name (set_aside_storage takes these ids):")
                      : QStringLiteral("Items worth a look one by one. This copy of Orvane lists them "
                                       "and does not set them aside:"));
        for (qsizetype i = 0; i < std::min<qsizetype>(20, setAside.size()); ++i) {
            const Item *item = setAside[i];
            QString line = QStringLiteral("- ") + item->toolID() + QStringLiteral(": ") + item->name
                + QStringLiteral(", ") + byteCountText(item->reclaimableBytes);
            if (item->lastUsed)
                line += QStringLiteral(", last used ") + daysAgo(*item->lastUsed, at);
            lines << line;
        }
        if (setAside.size() > 20) {
            const qint64 more = setAside.size() - 20;
            lines << QStringLiteral("- and ") + groupedNumber(more)
                    + plural(more, " smaller item.", " smaller items.");
        }
    }
    if (!held.isEmpty()) {
        lines << QString()
              << QStringLiteral("Set aside earlier and still taking up space; Orvane never deletes these")
                + (abilities.putsBack ? QStringLiteral(" (put_back_storage takes these ids)") : QString())
                + QLatin1Char(':');
        for (qsizetype i = 0; i < std::min<qsizetype>(20, held.size()); ++i) {
            const HeldItem &item = held[i];
            lines << QStringLiteral("- ") + item.id + QStringLiteral(": ") + item.name
                    + QStringLiteral(" from ") + titleInSentence(item.title) + QStringLiteral(", ")
                    + byteCountText(item.bytes) + QStringLiteral(", kept at ") + item.path;
        }
        if (held.size() > 20)
            lines << QStringLiteral("- and ") + groupedNumber(held.size() - 20) + QStringLiteral(" more.");
    }
    classSection(SafetyClass::c, QStringLiteral("Yours, shown only (class C)"));
    classSection(SafetyClass::d, QStringLiteral("Looked after by the system, never touched (class D)"));
    lines << QString();
    if (gapCount > 0)
        lines << groupedNumber(gapCount) + plural(gapCount, " place", " places")
                + QStringLiteral(" could not be read and ") + plural(gapCount, "is", "are")
                + QStringLiteral(" not in these figures.");
    if (volume && depth == ScanDepth::full) {
        const qint64 used = std::max<qint64>(0, volume->totalBytes - volume->availableBytes);
        lines << QStringLiteral("Of the ") + byteCountText(used) + QStringLiteral(" in use on this disk, ")
                + byteCountText(std::min(used, measuredBytes()))
                + QStringLiteral(" is in these figures. The rest is the system itself with its recovery and "
                                 "update volumes, "
                                 "other users' files, and what could not be read.");
    } else {
        lines << QStringLiteral(
            "This scan measured only what Orvane can free or point at. Scan everything to see the "
            "user's own folders and the system too.");
    }
    return lines.join(QLatin1Char('\n'));
}

JSONValue StorageReport::data() const
{
    JSONValue::Array categoryArray;
    for (const Category &category : categories)
        categoryArray << category.data();
    JSONValue::Array setAsideArray;
    for (const Item *item : setAsideItems())
        setAsideArray << JSONValue::fromPairs({ { "id", item->toolID() },
                                                { "category", item->category },
                                                { "name", item->name },
                                                { "bytes", number(item->reclaimableBytes) } });
    JSONValue::Array heldArray;
    for (const HeldItem &item : held)
        heldArray << JSONValue::fromPairs({ { "id", item.id },
                                            { "category", item.category },
                                            { "name", item.name },
                                            { "bytes", number(item.bytes) },
                                            { "original", item.original },
                                            { "path", item.path } });
    QList<std::pair<QString, JSONValue>> pairs {
        { "scannedAt", number(qint64(std::round(double(at.toMSecsSinceEpoch()) / 1000.0))) },
        { "freeableNowBytes", number(freeableNowBytes()) },
        { "waitingBytes", number(waitingBytes()) },
        { "ownersToolBytes", number(ownersToolBytes()) },
        { "reviewBytes", number(reviewBytes()) },
        { "setAsideBytes", number(setAsideBytes()) },
        { "pointedAtBytes", number(pointedAtBytes()) },
        { "heldBytes", number(heldBytes()) },
        { "measuredBytes", number(measuredBytes()) },
        { "isEverything", isEverything() },
        { "gapCount", number(gapCount) },
        { "categories", JSONValue(categoryArray) },
        { "setAsideItems", JSONValue(setAsideArray) },
        { "held", JSONValue(heldArray) },
    };
    if (volume)
        pairs.append(
            { "volume",
              JSONValue::fromPairs(
                  { { "totalBytes", number(volume->totalBytes) },
                    { "availableBytes", number(volume->availableBytes) },
                    { "importantBytes", number(volume->importantBytes) },
                    { "purgeableBytes",
                      number(std::max<qint64>(0, volume->importantBytes - volume->availableBytes)) } }) });
    if (hasFullDiskAccess)
        pairs.append({ "hasFullDiskAccess", *hasFullDiskAccess });
    return JSONValue::fromPairs(pairs);
}

} // namespace orvane::storage
