#include "Platform/RecentlyUsed.h"

#include "OrvaneCore/FileReading.h"

#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>
#include <QXmlStreamReader>

#include <atomic>
#include <time.h>

namespace orvane::platform {

namespace {

// The monotonic clock as of its last tick. Freshness here is counted in seconds, and a walk asks for
// the reading once an item: the coarse reading costs a fifth of the precise one, which reads the
// processor's counter each time.
std::chrono::steady_clock::time_point coarseNow()
{
    timespec now {};
    if (::clock_gettime(CLOCK_MONOTONIC_COARSE, &now) != 0)
        return std::chrono::steady_clock::now();
    return std::chrono::steady_clock::time_point(std::chrono::seconds(now.tv_sec)
                                                 + std::chrono::nanoseconds(now.tv_nsec));
}

QDateTime parseDate(QStringView text)
{
    // GLib writes microseconds ("2024-05-01T10:00:00.123456Z"); Qt reads at most milliseconds.
    QString trimmed = text.toString();
    const qsizetype dot = trimmed.indexOf(u'.');
    if (dot > 0) {
        qsizetype end = dot + 1;
        while (end < trimmed.size() && trimmed.at(end).isDigit())
            ++end;
        if (end - dot - 1 > 3)
            trimmed.remove(dot + 4, end - dot - 4);
    }
    const QDateTime parsed = QDateTime::fromString(trimmed, Qt::ISODateWithMs);
    return parsed.isValid() ? parsed.toUTC() : QDateTime();
}

void noteNewest(QHash<QString, QDateTime> &map, const QString &key, const QDateTime &when)
{
    if (key.isEmpty() || !when.isValid())
        return;
    const auto found = map.find(key);
    if (found == map.end())
        map.insert(key, when);
    else if (*found < when)
        *found = when;
}

// The program of a registration's command: its first word without quotes, as a file name
// ("'/usr/bin/gimp-2.10' %u" -> "gimp-2.10").
QString programOf(QString command)
{
    command.remove(u'\'').remove(u'"');
    const QString first = command.section(u' ', 0, 0, QString::SectionSkipEmpty);
    return first.mid(first.lastIndexOf(u'/') + 1);
}

std::optional<QDateTime> dateIn(const QHash<QString, QDateTime> &dates, const QString &key)
{
    const auto found = dates.constFind(key);
    if (found == dates.cend())
        return std::nullopt;
    return *found;
}

std::atomic<quint64> serials { 1 };

struct Kept {
    quint64 owner = 0;
    std::shared_ptr<const RecentUses> uses;
    std::chrono::steady_clock::time_point at {};
};

} // namespace

RecentUses readRecentUses(QIODevice &list)
{
    RecentUses into;
    QXmlStreamReader xml(&list);
    QString current; // the file of the bookmark being read
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        const QXmlStreamAttributes attributes = xml.attributes();
        if (xml.name() == u"bookmark") {
            const QUrl url(attributes.value(QLatin1StringView("href")).toString());
            current = url.isLocalFile() ? url.toLocalFile() : QString();
            const QDateTime visited = parseDate(attributes.value(QLatin1StringView("visited")));
            noteNewest(into.files, current,
                       visited.isValid() ? visited
                                         : parseDate(attributes.value(QLatin1StringView("modified"))));
        } else if (xml.name() == u"application") {
            const QDateTime when = parseDate(attributes.value(QLatin1StringView("modified")));
            noteNewest(into.programs, programOf(attributes.value(QLatin1StringView("exec")).toString()),
                       when);
            noteNewest(into.files, current, when);
        }
    }
    return into;
}

RecentlyUsed &RecentlyUsed::ofUser()
{
    static RecentlyUsed list;
    return list;
}

RecentlyUsed::RecentlyUsed()
    : m_serial(serials.fetch_add(1))
{
}

RecentlyUsed::RecentlyUsed(QString file)
    : m_file(std::move(file))
    , m_serial(serials.fetch_add(1))
{
}

QString RecentlyUsed::file() const
{
    if (!m_file.isEmpty())
        return m_file;
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + QStringLiteral("/recently-used.xbel");
}

std::shared_ptr<const RecentUses> RecentlyUsed::uses() const
{
    return keptUses();
}

const std::shared_ptr<const RecentUses> &RecentlyUsed::keptUses() const
{
    // Looked at by reference: the walking threads ask for every item, and copying the one shared
    // reading would make them all write its count.
    thread_local Kept kept;
    const auto now = coarseNow();
    if (kept.owner == m_serial && kept.uses && now - kept.at < std::chrono::seconds(1))
        return kept.uses;
    std::shared_ptr<const RecentUses> reading = m_state.withLock([&](State &state) {
        if (state.checkedAt != std::chrono::steady_clock::time_point {}
            && now - state.checkedAt < std::chrono::seconds(1))
            return state.uses;
        state.checkedAt = now;
        const QString path = file();
        const QDateTime modified = QFileInfo(path).lastModified();
        if (path == state.file && modified == state.modified)
            return state.uses;
        // Another program rewrites the list, and could put a FIFO in its place: opened without waiting
        // and read only as a regular file.
        const Expected<OpenedFile, FileReadFailure> opened = openFileToRead(path);
        std::optional<RecentUses> read;
        if (!opened) {
            if (opened.error().kind == FileReadFailure::Kind::missing)
                read.emplace(); // no list: no file was opened lately
        } else if (QFile input;
                   input.open(opened->descriptor.get(), QIODevice::ReadOnly, QFileDevice::DontCloseHandle)) {
            read = readRecentUses(input);
            if (input.error() != QFileDevice::NoError)
                read.reset(); // a read that failed part of the way is not the list
        }
        // A list that could not be read for the moment (no descriptor left, a read error, something else
        // at its name) is no answer that nothing was opened: the reading before stays (of this list; none
        // of another) and the list is tried again at the next look, its time not taken as read.
        if (!read) {
            if (path != state.file) {
                state.file.clear();
                state.uses = std::make_shared<const RecentUses>();
            }
            return state.uses;
        }
        state.file = path;
        state.modified = modified;
        state.uses = std::make_shared<const RecentUses>(std::move(*read));
        return state.uses;
    });
    kept = Kept { m_serial, std::move(reading), now };
    return kept.uses;
}

std::optional<QDateTime> RecentlyUsed::lastVisit(const QString &path) const
{
    return dateIn(keptUses()->files, path);
}

std::optional<QDateTime> RecentlyUsed::lastUse(const QString &program) const
{
    return dateIn(keptUses()->programs, program);
}

} // namespace orvane::platform
