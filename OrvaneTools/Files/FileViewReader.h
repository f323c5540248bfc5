// The file views' reader on the disk: the facts of an item as `FileFacts` reads them and a mail
// draft as `mailDraft` reads it. The composition root hands one to the design system.
#pragma once

#include "OrvaneSpec/Tools/FileViewReading.h"

namespace orvane::tools {

class FileViewReader final : public FileViewReading {
public:
    std::optional<FileViewFacts> facts(const QString &path) const override;
    DraftMessage::FileReading draft(const QString &path) const override;
};

} // namespace orvane::tools
