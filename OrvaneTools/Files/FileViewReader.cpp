/*
 * Passes each path straight to the underlying reader and keeps nothing between calls.
 */
#include "OrvaneTools/Files/FileViewReader.h"

#include "OrvaneTools/Documents/MailDraft.h"
#include "OrvaneTools/Files/FileFacts.h"

namespace orvane::tools {

std::optional<FileViewFacts> FileViewReader::facts(const QString &path) const
{
    const std::optional<FileFacts> facts = FileFacts::read(path);
    if (!facts)
        return std::nullopt;
    // An item of unknown type still has facts: its identifier is then a null string, not a missing
    // answer.
    return FileViewFacts { facts->isFolder, facts->type ? facts->type->identifier() : QString() };
}

DraftMessage::FileReading FileViewReader::draft(const QString &path) const
{
    return mailDraft::read(path);
}

} // namespace orvane::tools
