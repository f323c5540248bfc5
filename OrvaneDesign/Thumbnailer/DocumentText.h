// The text of an untrusted picture or PDF file, read in the thumbnail helper for copying as plain text.
#pragma once

#include <QIODevice>
#include <QString>

#include <optional>

namespace orvane::design::helperText {

// A PDF's first 200 pages: each page's own text, else (for at most 10 pages) the page drawn at 150 pixels
// an inch and recognised, pages joined by a blank line. Empty for a document that does not open or is
// locked; none when recognising a drawn page fails.
std::optional<QString> pdfText(QIODevice &file);

// Whether a file is read as a PDF by its name alone (it ends in ".pdf"), without the type catalogue.
bool isReadAsPdfByName(const QString &path);

// The text of a picture file or a PDF file (by the file's name, else its type); a picture that does not
// decode, or declares no size or too large a one, gives empty text. None when recognition fails.
// `path` names the file, for its type; `descriptor` is the file itself, opened and known to be regular.
std::optional<QString> fileText(const QString &path, int descriptor);

} // namespace orvane::design::helperText
