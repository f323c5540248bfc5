/*
 * Reads small kernel text files with plain system calls and picks numbers, words and lists out of
 * them. SystemRoot makes the full path, readFile fetches the bytes, and readLine and readInteger
 * build on it; the parsers work on text already in memory. The parsers are strict, so malformed
 * text gives none rather than a partial number. The functions that return views copy nothing, so
 * the text passed in must outlive their results.
 */
#include "Platform/ProcFs.h"

#include "Platform/FileDescriptor.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvane::platform {

SystemRoot::SystemRoot(QString root)
    : m_root(std::move(root))
{
    // The slash is added only where it is missing: "/" stays "/", and "/fixture" becomes
    // "/fixture/". Relative paths can then be appended without a leading slash.
    m_prefix = QFile::encodeName(m_root);
    if (!m_prefix.endsWith('/'))
        m_prefix.append('/');
}

QByteArray SystemRoot::path(const char *relative) const
{
    return m_prefix + relative;
}

QByteArray SystemRoot::path(const QByteArray &relative) const
{
    return m_prefix + relative;
}

namespace procfs {

std::optional<QByteArray> readFile(const QByteArray &path, qsizetype limit)
{
    const FileDescriptor fd(::open(path.constData(), O_RDONLY | O_CLOEXEC));
    if (!fd)
        return std::nullopt;
    QByteArray data;
    // Files under /proc and /sys report a size of 0 or 4096 whatever they hold: read until the end.
    qsizetype used = 0;
    data.resize(4096);
    bool failed = false;
    while (used < limit) {
        // The buffer doubles when full, from 4096 to 8192 and on, but never grows past the limit.
        // Reaching the limit is not a failure: the text read so far is returned.
        if (used == data.size())
            data.resize(std::min<qsizetype>(data.size() * 2, limit));
        const ssize_t got = ::read(fd.get(), data.data() + used, static_cast<size_t>(data.size() - used));
        if (got < 0) {
            // A signal interrupted the call before it read anything, so it is simply repeated.
            if (errno == EINTR)
                continue;
            failed = true;
            break;
        }
        if (got == 0)
            break;
        used += got;
    }
    if (failed)
        return std::nullopt;
    // The buffer is usually larger than the text; without this cut its unused tail would be
    // returned too.
    data.truncate(used);
    return data;
}

// An empty file gives an empty line, not none; readInteger still gives none for it, as parseSigned
// refuses empty text.
std::optional<QByteArray> readLine(const QByteArray &path)
{
    auto data = readFile(path, 64 * 1024);
    if (!data)
        return std::nullopt;
    const qsizetype end = data->indexOf('\n');
    if (end >= 0)
        data->truncate(end);
    return data->trimmed();
}

std::optional<qint64> readInteger(const QByteArray &path)
{
    const auto line = readLine(path);
    if (!line)
        return std::nullopt;
    return parseSigned(*line);
}

std::optional<QByteArray> readLink(const QByteArray &path)
{
    QByteArray target(4096, Qt::Uninitialized);
    const ssize_t got = ::readlink(path.constData(), target.data(), static_cast<size_t>(target.size()));
    // readlink cuts a long target without an error, so one that fills the whole buffer may be
    // incomplete and is refused.
    if (got < 0 || got >= target.size())
        return std::nullopt;
    target.truncate(got);
    return target;
}

bool exists(const QByteArray &path)
{
    struct stat info { };
    // stat follows symbolic links, so a link whose target is gone does not exist here.
    return ::stat(path.constData(), &info) == 0;
}

QByteArrayList folderEntries(const QByteArray &path)
{
    QByteArrayList names;
    const FolderStream dir = FolderStream::open(path.constData());
    if (!dir)
        return names;
    while (const dirent *entry = ::readdir(dir.get())) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..")
            names.append(name);
    }
    return names;
}

std::optional<quint64> parseUnsigned(QByteArrayView text)
{
    // The first character must be a digit, which rules out signs and leading blanks.
    if (text.isEmpty() || text.front() < '0' || text.front() > '9')
        return std::nullopt;
    quint64 value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used up: "12kB" gives none, and so does a number too large for 64
    // bits.
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// A leading minus is accepted but a plus is not: "-5" gives -5, "+5" none.
std::optional<qint64> parseSigned(QByteArrayView text)
{
    if (text.isEmpty())
        return std::nullopt;
    qint64 value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::optional<quint64> keyedNumber(QByteArrayView text, QByteArrayView key)
{
    // Line by line without making a list of them: status, io and meminfo are read this way for every
    // process on every reading.
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n'; };
    qsizetype from = 0;
    while (from < text.size()) {
        qsizetype end = text.indexOf('\n', from);
        if (end < 0)
            end = text.size();
        const QByteArrayView line = text.sliced(from, end - from);
        from = end + 1;
        // The colon must follow the key directly, so that "Vm" does not match "VmRSS:". With the
        // key "MemTotal", the line "MemTotal:  16384 kB" gives 16384.
        if (line.size() <= key.size() || !line.startsWith(key) || line[key.size()] != ':')
            continue;
        qsizetype start = key.size() + 1;
        while (start < line.size() && blank(line[start]))
            ++start;
        // The first line with the key decides; an empty value ends the search.
        if (start == line.size())
            return std::nullopt;
        qsizetype stop = start;
        while (stop < line.size() && !blank(line[stop]))
            ++stop;
        return parseUnsigned(line.sliced(start, stop - start));
    }
    return std::nullopt;
}

// "a\n\nb\n" gives "a", an empty line and "b".
QList<QByteArrayView> lines(QByteArrayView text)
{
    QList<QByteArrayView> result;
    qsizetype from = 0;
    while (from < text.size()) {
        qsizetype end = text.indexOf('\n', from);
        if (end < 0)
            end = text.size();
        result.append(text.sliced(from, end - from));
        from = end + 1;
    }
    return result;
}

QList<QByteArrayView> words(QByteArrayView line, qsizetype limit)
{
    QList<QByteArrayView> result;
    if (limit == 0)
        return result;
    result.reserve(limit > 0 ? limit : 16);
    const char *text = line.data();
    const qsizetype size = line.size();
    qsizetype start = -1;
    for (qsizetype i = 0; i <= size; ++i) {
        // The position just past the end counts as blank, which closes a last word that has no
        // blank after it.
        const bool blank = i == size || text[i] == ' ' || text[i] == '\t' || text[i] == '\n';
        if (blank && start >= 0) {
            result.append(line.sliced(start, i - start));
            // A negative limit never equals the size, so all words are taken.
            if (result.size() == limit)
                break;
            start = -1;
        } else if (!blank && start < 0) {
            start = i;
        }
    }
    return result;
}

std::optional<QList<int>> parseCpuList(QByteArrayView text)
{
    QList<int> cpus;
    text = text.trimmed();
    // Empty text is a valid list of no CPUs, unlike malformed text.
    if (text.isEmpty())
        return cpus;
    qsizetype from = 0;
    // The comparison includes the end so that a trailing comma, as in "0-3,", leaves an empty last
    // part, which parseUnsigned refuses.
    while (from <= text.size()) {
        qsizetype end = text.indexOf(',', from);
        if (end < 0)
            end = text.size();
        const QByteArrayView part = text.sliced(from, end - from).trimmed();
        from = end + 1;
        const qsizetype dash = part.indexOf('-');
        const auto first = parseUnsigned(dash < 0 ? part : part.sliced(0, dash));
        const auto last = dash < 0 ? first : parseUnsigned(part.sliced(dash + 1));
        // The upper bound keeps a range from filling the memory and makes the cast to int below
        // exact.
        if (!first || !last || *last < *first || *last > 65535)
            return std::nullopt;
        for (quint64 cpu = *first; cpu <= *last; ++cpu)
            cpus.append(static_cast<int>(cpu));
    }
    // Parts may overlap or come unordered: "3,2-4" becomes 2, 3, 4.
    std::sort(cpus.begin(), cpus.end());
    cpus.erase(std::unique(cpus.begin(), cpus.end()), cpus.end());
    return cpus;
}

} // namespace procfs
} // namespace orvane::platform
