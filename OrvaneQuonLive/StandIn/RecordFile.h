// Where a sandbox double writes what it was asked to do: its whole record as one JSON object,
// pretty-printed with sorted keys, written whole (a temporary file, then a rename). The files are only
// written, never read back, so every launch starts from the same made-up scene; a failed write is
// dropped without a word, and the next change writes the whole record again.
#pragma once

#include "OrvaneSpec/Json/JsonFile.h"

#include <QFileInfo>
#include <QString>

#include <optional>

namespace orvane::live {

class RecordFile {
public:
    RecordFile() = default; // nothing is written
    explicit RecordFile(QString path)
        : m_path(std::move(path))
    {
    }

    const std::optional<QString> &path() const { return m_path; }

    // Makes the file's folder with any missing parents, owner-only (0700) like every support folder,
    // also when it was removed while the application runs. A failure is dropped.
    void makeFolder() const
    {
        if (m_path) [[maybe_unused]]
            const auto made = json::makeFolder(QFileInfo(*m_path).absolutePath());
    }

    template <typename Record> void write(const Record &record) const
    {
        if (m_path) [[maybe_unused]]
            const auto written = json::writeJsonFile(*m_path, record, json::Layout::pretty);
    }

private:
    std::optional<QString> m_path;
};

} // namespace orvane::live
