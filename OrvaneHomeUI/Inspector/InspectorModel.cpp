/*
 * Holds the chosen files and words them for QML. show() takes each new choice, gives it a read
 * number and, for a single file, has its details read by a worker; when these arrive and it is no
 * folder, readFacts() fetches picture and media facts in the same way. Both answers return to the
 * model's thread through a future watcher and count only while their number is still the latest.
 * The getters work from m_files and m_details on each call, so a change to either must be followed
 * by changed().
 */
#include "OrvaneHomeUI/Inspector/InspectorModel.h"

#include "OrvaneCore/ShownAddress.h"
#include "OrvaneDesign/Files/FileViews.h"
#include "OrvaneDesign/Format/OrvaneFormat.h"
#include "OrvaneHomeUI/Browser/FilesPageWords.h"
#include "OrvaneHomeUI/Commands/HomeCommands.h"
#include "OrvaneSpec/Concurrency/Offload.h"
#include "Platform/ContentTypes.h"

#include <QFutureWatcher>
#include <QLocale>
#include <QTimeZone>
#include <QVariantMap>

#include <algorithm>
#include <cmath>

namespace orvane::homeui {

using design::OrvaneFormat;

namespace {

QString dateText(const QDateTime &date)
{
    return OrvaneFormat::day(date, QLocale(), QTimeZone::systemTimeZone());
}

// QML can't read a std::pair, so each row becomes a map with the keys "label" and "value".
QVariantList asRows(const QList<std::pair<QString, QString>> &rows)
{
    QVariantList out;
    for (const auto &[label, value] : rows)
        out.append(QVariantMap { { QStringLiteral("label"), label }, { QStringLiteral("value"), value } });
    return out;
}

// Package types conform to the folder type as well, so they are excluded here to keep their own
// description. Files of unknown type share the name "Document" and are counted together.
QString kindName(const FileItem &file)
{
    const auto type = platform::ContentType::withIdentifier(file.contentType);
    if (type && type->conformsTo(QStringLiteral("public.folder"))
        && !type->conformsTo(QStringLiteral("com.apple.package")))
        return QStringLiteral("Folder");
    const auto description = type ? type->localizedDescription() : std::nullopt;
    return description && !description->isEmpty() ? *description : QStringLiteral("Document");
}

} // namespace

std::optional<QString> sizeLine(const FileDetails &details)
{
    const QLocale locale;
    // The item count wins over a size; readNow sets it only for folders, which get no size.
    if (details.itemCount)
        return OrvaneFormat::count(*details.itemCount, QStringLiteral("item"), QStringLiteral("items"),
                                   locale);
    if (!details.size)
        return std::nullopt;
    const quint64 size = *details.size;
    // Up to 1000000 bytes only the size is shown. Above that, 5000000 bytes with 3000000 on disk
    // differ by 0.4 and show both, while 4500000 on disk differs by 0.1 and shows one. The
    // subtraction is done in doubles because unsigned values would wrap when the file takes less
    // room on disk.
    if (details.onDisk && size != 0 && size > 1000000) {
        const double apart = std::abs(double(*details.onDisk) - double(size)) / double(size);
        if (apart > 0.2)
            return OrvaneFormat::bytes(size, locale) + QStringLiteral(", ")
                + OrvaneFormat::bytes(*details.onDisk, locale) + QStringLiteral(" on disk");
    }
    return OrvaneFormat::bytes(size, locale);
}

QList<std::pair<QString, QString>> informationRows(const FileDetails &d)
{
    QList<std::pair<QString, QString>> rows { { QStringLiteral("Kind"), d.kind } };
    if (const auto size = sizeLine(d))
        rows.append({ d.isFolder ? QStringLiteral("Contains") : QStringLiteral("Size"), *size });
    if (d.dimensions)
        rows.append({ QStringLiteral("Dimensions"),
                      FileDetails::dimensionsText(d.dimensions->first, d.dimensions->second) });
    if (d.duration)
        rows.append({ QStringLiteral("Duration"), FileDetails::durationText(*d.duration) });
    // The tables hold pointers into d, so no text is copied, and their order is the order of the
    // rows. Each value must be tested before the double dereference.
    const std::pair<const char *, const std::optional<QString> *> texts[] = {
        { "Title", &d.title },   { "Artist", &d.artist }, { "Album", &d.album },
        { "Camera", &d.camera }, { "Lens", &d.lens },     { "Exposure", &d.exposure },
    };
    for (const auto &[label, value] : texts)
        if (*value)
            rows.append({ QString::fromUtf8(label), **value });
    const std::pair<const char *, const std::optional<QDateTime> *> dates[] = {
        { "Taken", &d.taken },       { "Created", &d.created },
        { "Modified", &d.modified }, { "Last opened", &d.lastOpened },
        { "Added", &d.added },
    };
    for (const auto &[label, value] : dates)
        if (*value)
            rows.append({ QString::fromUtf8(label), dateText(**value) });
    return rows;
}

QList<std::pair<QString, QString>> kindRows(const QList<FileItem> &files)
{
    QHash<QString, qint64> counts;
    for (const FileItem &file : files)
        ++counts[kindName(file)];
    QList<std::pair<QString, qint64>> kinds(counts.keyValueBegin(), counts.keyValueEnd());
    // A hash has no fixed order, so equal counts are sorted by name; otherwise rows could change
    // places between calls.
    std::sort(kinds.begin(), kinds.end(), [](const auto &a, const auto &b) {
        return a.second != b.second ? a.second > b.second : a.first < b.first;
    });
    const QLocale locale;
    QList<std::pair<QString, QString>> rows;
    // The pair is copied on purpose, since the name is altered here. Three of "PNG image" become
    // "PNG images"; a name that already ends in "s" is left alone.
    for (auto [name, count] : kinds) {
        if (count != 1 && !name.endsWith(u's'))
            name += u's';
        if (!name.isEmpty())
            name[0] = name[0].toUpper();
        rows.append({ OrvaneFormat::count(count, locale), name });
    }
    return rows;
}

InspectorModel::InspectorModel(HomeCommands *commands, QString home, QObject *parent)
    : QObject(parent)
    , m_commands(commands)
    , m_home(std::move(home))
{
    if (m_commands) {
        // The signal only tells of later changes, so the present choice is shown by hand right
        // after connecting.
        connect(m_commands, &HomeCommands::chosenChanged, this, [this] { show(m_commands->chosen()); });
        show(m_commands->chosen());
    }
}

InspectorModel::~InspectorModel()
{
    // The worker holds its own copies of flag and reader and can outlast the model, so it is told
    // to stop. The watchers are children of the model and go with it.
    m_factsCancel.cancel();
}

void InspectorModel::show(const QList<FileItem> &files)
{
    // When the same file is shown again, its old details stay until the new read ends, which
    // avoids a flicker. For another choice they are dropped, so one file's facts never appear
    // under another's name.
    const bool samePath
        = files.size() == 1 && m_files.size() == 1 && files.first().path == m_files.first().path;
    m_files = files;
    m_factsCancel.cancel();
    // A fresh flag is needed after cancelling, or the next read would start out cancelled.
    m_factsCancel = CancellationFlag();
    if (!samePath)
        m_details.reset();
    // Each call takes a new number, even for none or several files. If read 1 ends after read 2
    // began, its number no longer matches and its answer is dropped.
    const int read = ++m_reads;
    m_readingDetails = files.size() == 1;
    m_readingFacts = false;
    // Sent before the read starts, so the name and the catalog's kind appear at once.
    emit changed();
    if (files.size() != 1)
        return;
    // Copied, because the worker must not touch m_files, which a newer choice may replace
    // meanwhile.
    const FileItem file = files.first();
    auto *watcher = new QFutureWatcher<FileDetails>(this);
    // Connected before the future is set, so that even a read that ends at once is noticed.
    connect(watcher, &QFutureWatcher<FileDetails>::finished, this, [this, watcher, read, file] {
        watcher->deleteLater();
        if (read != m_reads)
            return; // a newer choice was made meanwhile
        // Replaces the whole record, including picture and media facts from an earlier read of the
        // same file; readFacts brings those back.
        m_details = watcher->result();
        m_readingDetails = false;
        // Called before changed(), so isReading() goes from one read to the next without turning
        // false in between.
        if (!m_details->isFolder)
            readFacts(read, file.path);
        emit changed();
    });
    watcher->setFuture(
        offload(Quality::userInitiated, [file] { return FileDetails::readNow(file.path, file); }));
}

void InspectorModel::readFacts(int read, const QString &path)
{
    // Picture and media facts come from the helper process and may take a while; the facts already
    // read are shown meanwhile, and a newer choice stops the helper.
    m_readingFacts = true;
    auto *watcher = new QFutureWatcher<design::FileFacts>(this);
    connect(watcher, &QFutureWatcher<design::FileFacts>::finished, this, [this, watcher, read] {
        watcher->deleteLater();
        // An outdated answer must leave m_readingFacts alone, since it may by now belong to a
        // newer read.
        if (read != m_reads || !m_details)
            return;
        m_readingFacts = false;
        const design::FileFacts facts = watcher->result();
        // An empty answer leaves the details as they are, but changed() is still sent because the
        // reading state has ended.
        if (facts != design::FileFacts())
            m_details->applyFacts(facts);
        emit changed();
    });
    // Path, flag and reader are captured by value, so the worker never reads members that show()
    // or setFactsReader() may replace.
    watcher->setFuture(
        offload(Quality::userInitiated, [path, cancel = m_factsCancel, reader = m_factsReader] {
            return reader ? reader(path, cancel) : design::FileFacts::read(path, cancel);
        }));
}

QString InspectorModel::title() const
{
    if (m_files.size() == 1)
        return design::shownName(m_files.first().name);
    return OrvaneFormat::count(m_files.size(), QStringLiteral("item"), QStringLiteral("items"), QLocale());
}

QString InspectorModel::subtitle() const
{
    const QLocale locale;
    if (m_files.size() == 1) {
        // Until the details arrive, the catalog's type supplies the kind and the size is left out.
        const auto kind = m_details ? std::optional(m_details->kind)
                                    : OrvaneFormat::kindDescription(m_files.first().contentType);
        return OrvaneFormat::joined({ kind, m_details ? sizeLine(*m_details) : std::nullopt });
    }
    return OrvaneFormat::bytes(FileItem::shownTotal(m_files), locale);
}

QVariantList InspectorModel::rows() const
{
    if (m_files.size() == 1)
        return m_details ? asRows(informationRows(*m_details)) : QVariantList {};
    return asRows(kindRows(m_files));
}

QString InspectorModel::whereText() const
{
    // Details exist only while exactly one file is chosen: show() drops them for any other choice,
    // and late answers are refused. So no count test is needed.
    return m_details ? FileDetails::folderText(m_details->folder, m_home) : QString();
}

QVariantList InspectorModel::whereFrom() const
{
    QVariantList out;
    if (m_details)
        for (const QString &address : m_details->whereFrom)
            out.append(
                QVariantMap { { QStringLiteral("host"), FileDetails::hostText(address).value_or(QString()) },
                              { QStringLiteral("shown"), shownAddress(address) },
                              { QStringLiteral("address"), address } });
    return out;
}

QVariantList InspectorModel::names() const
{
    QVariantList out;
    // The limit of 12 must match the one in moreLine(): with 15 files, 12 names are listed and the
    // line reads "and 3 more".
    for (qsizetype i = 0; i < std::min<qsizetype>(12, m_files.size()); ++i)
        out.append(design::shownName(m_files[i].name));
    return out;
}

QString InspectorModel::moreLine() const
{
    if (m_files.size() <= 12)
        return {};
    return QStringLiteral("and ") + OrvaneFormat::count(m_files.size() - 12, QLocale())
        + QStringLiteral(" more");
}

QVariantList InspectorModel::pictures() const
{
    QVariantList values;
    // mid() simply returns fewer when less than three files are chosen.
    for (const FileItem &item : m_files.mid(0, 3))
        values.append(design::fileViewValues(item));
    return values;
}

} // namespace orvane::homeui
