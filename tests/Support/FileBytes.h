// A test's whole-file read and write of a fixture's bytes: what a test sets up beside the code it
// checks, or reads back of what the code wrote. Empty when the file cannot be read; false when it cannot
// be written whole.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

namespace orvane::test {

inline QByteArray readFileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline bool writeFileBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

} // namespace orvane::test
