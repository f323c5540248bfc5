// Reads a mail message file into a DraftMessage: bounded (at most limit + 1 bytes, after a size check
// that refuses larger files unread), never blocking on a pipe or device, never failing by exception.
// The parsing follows the message's own structure as far as a preview needs it: unfolded header
// fields, multipart bodies up to eight levels deep, the first plain-text part, attachment names (RFC
// 2231 parameters included), Base64 and quoted-printable bodies and encoded words in headers.
#pragma once

#include "OrvaneSpec/Agent/DraftMessage.h"

#include <QByteArrayView>
#include <QString>

#include <optional>

namespace orvane::tools::mailDraft {

// The outcome of reading the file at `path` with at most `limit` bytes accepted.
DraftMessage::FileReading read(const QString &path, qint64 limit = DraftMessage::fileLimit);

// The message the bytes hold; none when no blank line ends their header block.
std::optional<DraftMessage> parse(QByteArrayView bytes);

} // namespace orvane::tools::mailDraft
