// What the design system's file views read of one file: whether it is there, whether it is a plain
// folder, its content type, and a mail draft's message. The tools implement it on the disk
// (`tools::FileViewReader`); the composition root hands one to the views through
// `design::fileViewReaders` (OrvaneDesign/Files/FileViewReaders.h).
// Both calls read the disk and may be made from any thread.
#pragma once

#include "OrvaneSpec/Agent/DraftMessage.h"

#include <QString>

#include <optional>

namespace orvane {

struct FileViewFacts {
    bool isFolder = false; // a directory that is not a package
    QString contentType; // empty when none is known

    bool operator==(const FileViewFacts &) const = default;
};

class FileViewReading {
public:
    virtual ~FileViewReading() = default;

    // None when the item cannot be looked at (missing included).
    virtual std::optional<FileViewFacts> facts(const QString &path) const = 0;
    // The message of the mail file at the path, or why there is none.
    virtual DraftMessage::FileReading draft(const QString &path) const = 0;
};

} // namespace orvane
