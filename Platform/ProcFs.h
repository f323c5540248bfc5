// Stands in for the sysctl, IOKit registry and Mach calls that give macOS's readings as numbers.
// On Linux the same facts are small text files under /proc and /sys; these helpers read such files
// cheaply (one open and read, no Qt file object) and pick numbers out of their usual layouts.
// Every reader takes a root folder ("/" on the real machine), so tests point it at a fixture tree.
#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QString>

#include <optional>

namespace orvane::platform {

// The root of the file system the readers look at: "/" for this machine, a fixture folder in tests.
class SystemRoot {
public:
    explicit SystemRoot(QString root = QStringLiteral("/"));

    // root + relative, for a relative path such as "proc/stat".
    QByteArray path(const char *relative) const;
    QByteArray path(const QByteArray &relative) const;
    const QString &root() const { return m_root; }

private:
    QString m_root;
    QByteArray m_prefix; // the root with one trailing slash, in the file system's encoding
};

namespace procfs {

// The whole file, up to `limit` bytes; none when it cannot be opened or read.
std::optional<QByteArray> readFile(const QByteArray &path, qsizetype limit = 1 << 20);

// The file's first line without its line break, white space trimmed.
std::optional<QByteArray> readLine(const QByteArray &path);

// The file read as one decimal integer (sysfs attributes), none when it is not one.
std::optional<qint64> readInteger(const QByteArray &path);

// The target of a symbolic link, none when it is not one or cannot be read.
std::optional<QByteArray> readLink(const QByteArray &path);

bool exists(const QByteArray &path);

// The names in a folder, "." and ".." left out, in no particular order; empty when unreadable.
QByteArrayList folderEntries(const QByteArray &path);

// A decimal number of 0 or more with no sign or other characters, none otherwise.
std::optional<quint64> parseUnsigned(QByteArrayView text);
std::optional<qint64> parseSigned(QByteArrayView text);

// The value of `key` in a "Key:   value unit" file (meminfo, status): the first number after the
// colon, or none when the key is missing or its value is not a number.
std::optional<quint64> keyedNumber(QByteArrayView text, QByteArrayView key);

// The lines of a text without their line breaks: a last line break ends the last line and starts none,
// an empty line between two breaks is kept.
QList<QByteArrayView> lines(QByteArrayView text);

// The words of a line, split at spaces and tabs, empty words dropped; at most `limit` of them when
// it is not negative (the rest of the line is not looked at).
QList<QByteArrayView> words(QByteArrayView line, qsizetype limit = -1);

// A kernel CPU list such as "0-3,8,10-11" as the listed numbers in ascending order; none when the
// text is not such a list.
std::optional<QList<int>> parseCpuList(QByteArrayView text);

} // namespace procfs
} // namespace orvane::platform
