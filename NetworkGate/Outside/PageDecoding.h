// How a page's bytes become its text: the character set its header or a meta tag declares, the decoding
// with its fallbacks, and the cut of a long text to a limit at a good place. Pure functions, any thread.
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace orvane::gate {

// The character set a "content-type" value declares (lower case), or none.
std::optional<QString> pageCharset(const QString &contentType);
// The character set a meta tag declares within the first 2048 bytes, as written, or none.
std::optional<QString> metaCharset(const QByteArray &body);
// The body's text: in the declared character set when it is known and decodes the body, else UTF-16
// by its byte-order mark, strict UTF-8, Windows-1252, and UTF-8 with bad bytes replaced. Never fails.
QString decodePage(const QByteArray &body, const std::optional<QString> &headerCharset);
// At most `limit` user-perceived characters, cut at a line end, after a sentence, or at a blank.
QString fitText(const QString &text, qint64 limit);

} // namespace orvane::gate
