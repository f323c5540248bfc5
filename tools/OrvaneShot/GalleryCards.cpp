/*
 * Turns the objects of a gallery's JSON into the values that reply cards are drawn from.
 * recordedCard looks at the object's key: four kinds are built field by field by readers here, and
 * other kinds go through galleryRecorded and then the result's own JSON decoder. recordedHeld does
 * the same for lists of changes and duplicate groups, and hands them back in a QVariant. The
 * gallery's folder is passed down the calls instead of being kept, but results still depend on the
 * clock and on files on disk. In the hand-built readers an absent field becomes zero, empty or a
 * default rather than an error.
 */
#include "tools/OrvaneShot/GalleryCards.h"

#include "OrvaneDesign/Reply/ChangesCard.h"
#include "OrvaneDesign/Reply/DuplicatesCard.h"
#include "OrvaneDesign/Reply/ReplyImages.h"
#include "OrvaneSpec/Json/Coding.h"
#include "Platform/ContentTypes.h"
#include "Platform/Paths.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QTimeZone>

#include <cmath>

namespace orvane::shot {

namespace {

// Decimal, as disk sizes are counted here; memory figures are scaled by powers of two instead.
constexpr double gigabyte = 1'000'000'000.0;

// With the folder /tmp/box, "~/Pictures/a.png" becomes /tmp/box/Pictures/a.png, so "~" never means
// the real home folder. Text without that prefix comes back unchanged.
QString galleryPath(const QString &written, const QString &folder)
{
    return written.startsWith(QStringLiteral("~/")) ? platform::joinPath(folder, written.mid(2)) : written;
}

// Tells an absent field from an empty one: "" is a value, while a key that is absent, null or a
// number gives none.
std::optional<QString> optionalText(const QJsonObject &object, const char *key)
{
    const QJsonValue value = object.value(QLatin1String(key));
    return value.isString() ? std::optional(value.toString()) : std::nullopt;
}

// 1.5 becomes 1,500,000,000 bytes. Rounding to the nearest byte, instead of cutting, keeps a
// decimal fraction such as 0.3 from losing a byte to floating point. A value that is not a number
// counts as 0.
quint64 gigabytes(const QJsonValue &value)
{
    return quint64(std::llround(value.toDouble() * gigabyte));
}

// Pads the number with zeros to the twelve digits of a UUID's last group, so 42 gives a group of
// 000000000042. The same number gives the same id on each run, which lets recorded values refer to
// each other.
QUuid galleryId(int number)
{
    return QUuid(QStringLiteral("00000000-0000-0000-0000-%1").arg(number, 12, 10, QLatin1Char('0')));
}

RoutineSummary routineOf(const QJsonObject &recorded)
{
    RoutineSummary routine;
    routine.id = galleryId(1);
    routine.when = recorded.value(QStringLiteral("when")).toString();
    routine.work = recorded.value(QStringLiteral("work")).toString();
    routine.isArrival = recorded.value(QStringLiteral("isArrival")).toBool();
    routine.folder = optionalText(recorded, "folder");
    // Counted from now, so that the next run stays ahead however old the recording is: 1.5 hours
    // is 5400 seconds from the moment of reading. Without the key, next keeps its default.
    if (recorded.contains(QStringLiteral("nextHours")))
        routine.next = QDateTime::currentDateTimeUtc().addSecs(
            qint64(recorded.value(QStringLiteral("nextHours")).toDouble() * 3600));
    routine.whileClosed = recorded.value(QStringLiteral("whileClosed")).toBool();
    return routine;
}

// Builds the present figures first, since the made-up history below is derived from them.
MacReading readingOf(const QJsonObject &recorded)
{
    MacReading reading;
    VitalsSnapshot &now = reading.now;
    now.cpu.total = recorded.value(QStringLiteral("cpu")).toDouble();
    const QJsonArray cores = recorded.value(QStringLiteral("cores")).toArray();
    // An index past the end of a QJsonArray yields an undefined value, which reads as 0, so a
    // short or absent list gives no cores rather than a failure.
    now.cpu.performanceCores = cores.at(0).toInt();
    now.cpu.efficiencyCores = cores.at(1).toInt();
    // Every core shows the overall load: cores [4, 4] with cpu 0.3 give eight entries of 0.3. The
    // parentheses matter, as braces would make a list of just two numbers.
    now.cpu.perCore = QList<double>(now.cpu.performanceCores + now.cpu.efficiencyCores, now.cpu.total);
    const QJsonArray memory = recorded.value(QStringLiteral("memory")).toArray();
    // Memory is in units of 2^30 bytes, unlike the disk figures below, which use gigabytes().
    now.memory.usedBytes = quint64(memory.at(0).toDouble() * double(1ull << 30));
    now.memory.totalBytes = quint64(memory.at(1).toDouble() * double(1ull << 30));
    const QJsonArray disk = recorded.value(QStringLiteral("disk")).toArray();
    now.disk.availableBytes = gigabytes(disk.at(0));
    now.disk.totalBytes = gigabytes(disk.at(1));
    // Made-up process ids counting up from 100, so that each row has its own.
    qint32 pid = 100;
    for (const QJsonValue &each : recorded.value(QStringLiteral("processes")).toArray()) {
        VitalsSnapshot::Process process;
        process.pid = pid++;
        process.name = each.toArray().at(0).toString();
        process.cpuPercent = each.toArray().at(1).toDouble();
        now.topProcesses.append(process);
    }
    const int samples = recorded.value(QStringLiteral("historySamples")).toInt();
    const double seconds = recorded.value(QStringLiteral("historySeconds")).toDouble();
    const QDateTime end = QDateTime::currentDateTimeUtc();
    // Samples are appended oldest first, and the last one falls on the present moment. A count of
    // 0 leaves the history empty.
    for (int i = 0; i < samples; ++i) {
        // A calm made-up trace: the processor rising and settling, memory creeping up.
        const double t = samples > 1 ? double(i) / (samples - 1) : 1;
        VitalsSample sample;
        // With 60 seconds and three samples, the times are 60 seconds ago, 30 seconds ago and now.
        sample.at = end.addMSecs(-qint64((1 - t) * seconds * 1000));
        // The slow sine makes one hump over the whole span and the fast one adds a small ripple.
        // For a load of 0.4 the trace goes from 0.22 through about 0.37 at the middle to about
        // 0.20. The clamp matters near full load, where the ripple could push the value past 1.
        sample.cpu = std::clamp(now.cpu.total * (0.55 + 0.45 * std::sin(t * 3.1) + 0.08 * std::sin(t * 23)),
                                0.0, 1.0);
        // Starts 0.05 below the present share and ends on it: 12 of 16 used runs from 0.70 to
        // 0.75. Taking at least 1 as the total keeps an unrecorded total from dividing by zero.
        sample.memory
            = std::clamp(double(now.memory.usedBytes) / double(std::max<quint64>(now.memory.totalBytes, 1))
                             - 0.05 * (1 - t),
                         0.0, 1.0);
        reading.history.append(sample);
    }
    return reading;
}

// Shared by the before and after halves of a balancing. Performance is set just when it is
// recorded, so that an unmeasured one is not shown as a measured 0.
LoadBalanced::Figures figuresOf(const QJsonObject &recorded)
{
    LoadBalanced::Figures figures;
    if (recorded.contains(QStringLiteral("performance")))
        figures.performance = recorded.value(QStringLiteral("performance")).toDouble();
    figures.processor = recorded.value(QStringLiteral("processor")).toDouble();
    figures.memoryUsed = quint64(recorded.value(QStringLiteral("usedGB")).toDouble() * double(1ull << 30));
    figures.memoryTotal = quint64(recorded.value(QStringLiteral("totalGB")).toDouble() * double(1ull << 30));
    // An absent or unknown word falls back to normal.
    figures.pressure
        = fromString<VitalsSnapshot::Pressure>(recorded.value(QStringLiteral("pressure")).toString())
              .value_or(VitalsSnapshot::Pressure::normal);
    return figures;
}

// Serves both the quit apps and those still open, which are recorded alike.
QList<LoadBalanced::Closed> closedOf(const QJsonValue &list, const QString &folder)
{
    QList<LoadBalanced::Closed> apps;
    for (const QJsonValue &each : list.toArray()) {
        const QJsonObject app = each.toObject();
        LoadBalanced::Closed closed;
        closed.name = app.value(QStringLiteral("name")).toString();
        closed.bundle = galleryPath(app.value(QStringLiteral("bundle")).toString(), folder);
        // Units of 2^20 bytes: 512 becomes 536,870,912.
        closed.memoryBytes = quint64(app.value(QStringLiteral("memoryMB")).toDouble() * double(1ull << 20));
        if (app.contains(QStringLiteral("unusedMinutes")))
            closed.unusedMinutes = app.value(QStringLiteral("unusedMinutes")).toDouble();
        apps.append(closed);
    }
    return apps;
}

LoadBalanced balancingOf(const QJsonObject &recorded, const QString &folder)
{
    LoadBalanced balanced;
    balanced.before = figuresOf(recorded.value(QStringLiteral("before")).toObject());
    balanced.after = figuresOf(recorded.value(QStringLiteral("after")).toObject());
    for (const QJsonValue &each : recorded.value(QStringLiteral("moved")).toArray()) {
        const QJsonObject moved = each.toObject();
        LoadBalanced::Moved group;
        group.name = moved.value(QStringLiteral("name")).toString();
        // A group written without a count stands for one process.
        group.processes = moved.value(QStringLiteral("processes")).toInt(1);
        group.cpuPercent = moved.value(QStringLiteral("cpuPercent")).toDouble();
        if (const std::optional<QString> app = optionalText(moved, "app"))
            group.app = galleryPath(*app, folder);
        balanced.moved.append(group);
    }
    balanced.quit = closedOf(recorded.value(QStringLiteral("quit")), folder);
    balanced.stillOpen = closedOf(recorded.value(QStringLiteral("stillOpen")), folder);
    balanced.putBack = recorded.value(QStringLiteral("putBack")).toBool();
    // The pair is written [before, after]. Testing for the key keeps a balancing without scores
    // apart from one that scored 0.
    if (recorded.contains(QStringLiteral("score"))) {
        const QJsonArray score = recorded.value(QStringLiteral("score")).toArray();
        balanced.score = LoadBalanced::Scores { score.at(0).toInt(), score.at(1).toInt() };
    }
    return balanced;
}

StorageOverview overviewOf(const QJsonObject &recorded, const QString &folder)
{
    StorageOverview overview;
    overview.volumeTotal = gigabytes(recorded.value(QStringLiteral("totalGB")));
    overview.volumeAvailable = gigabytes(recorded.value(QStringLiteral("availableGB")));
    overview.isPartial = recorded.value(QStringLiteral("partial")).toBool();
    for (const QJsonValue &each : recorded.value(QStringLiteral("categories")).toArray()) {
        const QJsonObject written = each.toObject();
        StorageCategoryInfo category;
        category.id = written.value(QStringLiteral("id")).toString();
        category.title = written.value(QStringLiteral("title")).toString();
        category.explanation = written.value(QStringLiteral("explanation")).toString();
        // An unknown or absent safety word falls back to protected_, so a misspelt one does not
        // present the category under another safety level.
        category.safety = fromString<StorageSafety>(written.value(QStringLiteral("safety")).toString())
                              .value_or(StorageSafety::protected_);
        category.bytes = gigabytes(written.value(QStringLiteral("GB")));
        category.itemCount = written.value(QStringLiteral("items")).toInteger();
        category.readyBytes = gigabytes(written.value(QStringLiteral("readyGB")));
        category.note = optionalText(written, "note");
        category.restNote = optionalText(written, "restNote");
        if (const std::optional<QString> path = optionalText(written, "folder"))
            category.folder = galleryPath(*path, folder);
        category.byItsOwnTool = written.value(QStringLiteral("byItsOwnTool")).toBool();
        overview.categories.append(category);
    }
    return overview;
}

// Reads size, type and date from the file itself, so the file has to be in the folder before the
// gallery is read. The date is turned to UTC.
FileItem copyOf(const QString &path)
{
    const QFileInfo info(path);
    FileItem item;
    item.path = path;
    item.name = info.fileName();
    item.contentType = platform::ContentType::forPath(path, info.isDir()).identifier();
    item.size = info.size();
    item.length = info.size();
    item.modified = info.lastModified().toUTC();
    return item;
}

// A recorded value with the gallery's own forms replaced by what the result's JSON form holds:
// {"picture": "World/a.png"} by the file's bytes in Base64, {"daysAgo": 2, "time": "09:30"} by that local
// time so many days before today in seconds since 2001 (a negative count lies ahead), "~/a.png" by that
// path inside the gallery's folder.
QJsonValue galleryRecorded(const QJsonValue &value, const QString &folder)
{
    // Lists and objects are walked to the bottom, so the gallery's forms are replaced at any
    // depth. Numbers, booleans, null and other strings pass through.
    if (value.isArray()) {
        QJsonArray list;
        for (const QJsonValue &each : value.toArray())
            list.append(galleryRecorded(each, folder));
        return list;
    }
    if (value.isString() && value.toString().startsWith(QStringLiteral("~/")))
        return platform::joinPath(folder, value.toString().mid(2));
    if (!value.isObject())
        return value;
    const QJsonObject object = value.toObject();
    // Taken as a picture just when it is the sole key, so a result's own object that has a
    // "picture" among other fields is walked as usual. A file that cannot be opened gives an empty
    // string.
    if (object.size() == 1 && object.contains(QStringLiteral("picture"))) {
        QFile picture(platform::joinPath(folder, object.value(QStringLiteral("picture")).toString()));
        return picture.open(QIODevice::ReadOnly) ? QString::fromLatin1(picture.readAll().toBase64())
                                                 : QString();
    }
    // Other keys beside "daysAgo" and "time" are dropped, since the whole object becomes one
    // number. Without a time it means noon.
    if (object.contains(QStringLiteral("daysAgo"))) {
        const QTime time = QTime::fromString(
            object.value(QStringLiteral("time")).toString(QStringLiteral("12:00")), QStringLiteral("HH:mm"));
        // The minus turns days ago into days to add: 2 goes back two days and -1 is tomorrow.
        const QDateTime at(QDate::currentDate().addDays(-object.value(QStringLiteral("daysAgo")).toInt()),
                           time);
        // The epoch is in UTC while the time above is local; msecsTo compares the two as instants.
        // In a zone at UTC, 09:30 on 1 January 2001 would give 34200.0.
        const QDateTime epoch(QDate(2001, 1, 1), QTime(0, 0), QTimeZone::utc());
        return double(epoch.msecsTo(at)) / 1000.0;
    }
    QJsonObject out;
    for (auto it = object.begin(); it != object.end(); ++it)
        out.insert(it.key(), galleryRecorded(it.value(), folder));
    return out;
}

} // namespace

// Keys are tried in this order and the first match decides, so an object should hold one kind.
std::optional<RichResult> recordedCard(const QJsonObject &recorded, const QString &folder)
{
    if (recorded.contains(QStringLiteral("routine")))
        return RichResult::routine(routineOf(recorded.value(QStringLiteral("routine")).toObject()));
    if (recorded.contains(QStringLiteral("mac")))
        return RichResult::mac(readingOf(recorded.value(QStringLiteral("mac")).toObject()));
    if (recorded.contains(QStringLiteral("balance")))
        return RichResult::balance(balancingOf(recorded.value(QStringLiteral("balance")).toObject(), folder));
    if (recorded.contains(QStringLiteral("storage")))
        return RichResult::storage(overviewOf(recorded.value(QStringLiteral("storage")).toObject(), folder));
    // Any other kind in the result's own JSON form, with the gallery's pictures and dates ({"result": …}
    // is the value that holds one).
    if (recorded.contains(QStringLiteral("result")))
        return std::nullopt;
    // The gallery's forms have to be replaced before decoding, because the decoder is given the
    // result's own form.
    const Expected<RichResult, json::CodingError> read
        = json::fromJson<RichResult>(galleryRecorded(recorded, folder));
    // A card that does not decode is reported with the place in the JSON and gives none, so the
    // caller can carry on.
    if (!read) {
        qWarning("orvane-shot: a recorded result does not read: %s at %s",
                 qPrintable(read.error().sentence()), qPrintable(read.error().path));
        return std::nullopt;
    }
    // Its pictures decoded before the card is drawn, as a run does before it shows a card.
    for (const QByteArray &data : design::replyPictureData(*read))
        design::ReplyImages::shared().decodePictureData(data);
    return *read;
}

std::optional<QVariant> recordedHeld(const QJsonObject &object, const QString &folder)
{
    // The form is recognised by its single key, so an ordinary object that merely has a "changes"
    // field among others is not mistaken for it.
    if (object.size() != 1)
        return std::nullopt;
    if (object.contains(QStringLiteral("changes"))) {
        QList<Change> changes;
        for (const QJsonValue &each : object.value(QStringLiteral("changes")).toArray()) {
            const QJsonObject written = each.toObject();
            Change change;
            change.id = galleryId(written.value(QStringLiteral("id")).toInt());
            change.kind = fromString<Change::Kind>(written.value(QStringLiteral("kind")).toString())
                              .value_or(Change::Kind::created);
            change.path = galleryPath(written.value(QStringLiteral("path")).toString(), folder);
            if (const std::optional<QString> from = optionalText(written, "from"))
                change.from = galleryPath(*from, folder);
            change.summary = written.value(QStringLiteral("summary")).toString();
            // A written size wins, which suits a file that is no longer there. Otherwise the size
            // comes from the file at the path already resolved above, and a folder or absent file
            // leaves bytes at its default.
            if (written.contains(QStringLiteral("bytes")))
                change.bytes = quint64(written.value(QStringLiteral("bytes")).toInteger());
            else if (const QFileInfo info(change.path); info.isFile())
                change.bytes = quint64(info.size());
            if (written.contains(QStringLiteral("item"))) {
                const QJsonObject item = written.value(QStringLiteral("item")).toObject();
                // The item's own identifier is the fixed "1", as the recording gives just its
                // domain and kind.
                change.item
                    = ItemReference { item.value(QStringLiteral("domain")).toString(),
                                      item.value(QStringLiteral("kind")).toString(), QStringLiteral("1") };
            }
            // Set just when written, so that a change that does not say keeps the default instead
            // of a plain false.
            if (written.contains(QStringLiteral("isFolder")))
                change.isFolder = written.value(QStringLiteral("isFolder")).toBool();
            changes.append(change);
        }
        return design::heldChanges(changes);
    }
    if (object.contains(QStringLiteral("duplicates"))) {
        QList<DuplicateGroup> groups;
        for (const QJsonValue &each : object.value(QStringLiteral("duplicates")).toArray()) {
            const QJsonObject written = each.toObject();
            DuplicateGroup group;
            group.fingerprint = written.value(QStringLiteral("fingerprint")).toString();
            for (const QJsonValue &copy : written.value(QStringLiteral("copies")).toArray())
                group.items.append(copyOf(galleryPath(copy.toString(), folder)));
            // Copies in a group share one size, so the first stands for all; a group without
            // copies gets 0. This has to follow the loop that fills the items.
            group.size = group.items.isEmpty() ? 0 : group.items.first().size;
            groups.append(group);
        }
        return design::heldDuplicates(groups);
    }
    return std::nullopt;
}

// The lambdas capture nothing and ignore their arguments, so the result can outlive the gallery's
// data. An action added to ReplyActions needs a line here too if its control is to show.
design::ReplyActions recordingActions()
{
    design::ReplyActions actions;
    actions.openInMaps = [](const PlacesFound &, std::optional<int>) {};
    actions.openFile = [](const QUrl &) {};
    actions.revealFiles = [](const QList<QUrl> &) {};
    actions.openPage = [](const QString &) {};
    // Answers that no file was saved, as savedImage below does, so the two agree.
    actions.saveImage = [](const QUrl &, const QString &) { return std::optional<QUrl>(); };
    actions.unsaveImage = [](const QUrl &) {};
    actions.savedImage = [](const QUrl &) { return std::optional<QUrl>(); };
    actions.editImage = [](const ImagesMade &, const std::optional<QUrl> &) {};
    actions.ask = [](const QString &) {};
    actions.openInPhotos = [](const QStringList &, const std::optional<QString> &) {};
    actions.sendPhotos = [](const QStringList &, PhotoSharingService) {};
    actions.openSettings = [](const QString &) {};
    actions.searchInSafari = [](const QString &) {};
    actions.showPage = [](const QString &) {};
    return actions;
}

} // namespace orvane::shot
