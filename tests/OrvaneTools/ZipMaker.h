// Builds ZIP archives in memory for tests: stored or raw-DEFLATE members, with sizes that may lie.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace orvane::testing {

struct ZipEntry {
    QString name;
    QByteArray data; // unpacked
    int method = 8; // 0 stored, 8 deflated, anything else written as is (data then stored)
    std::optional<quint32> declared; // the unpacked size the directory claims; the real size when absent
};

// Raw DEFLATE of the bytes (no zlib header).
QByteArray deflateRaw(const QByteArray &data);

// A whole archive: local headers with their data, the central directory and the end record
// (followed by `comment`, whose length the end record states).
QByteArray makeZip(const QList<ZipEntry> &entries, const QByteArray &comment = {});

} // namespace orvane::testing
