// One file turned into plain text within fixed limits: plain text in UTF-8, UTF-16, Windows-1252 or
// ISO 8859-1, Markdown, RTF, Word (Office Open XML), OpenDocument text and PDF. read_file reads with
// `read`; file search and the file selector ask `textForMatching`. Every failure is a ToolFailure
// whose sentence begins with the file's name. Files are opened without following a final link.
// Synchronous, stateless; any thread.
#pragma once

#include "OrvaneCore/Expected.h"
#include "OrvaneSpec/Tools/ToolFailure.h"
#include "Platform/ContentTypes.h"
#include "Platform/FileDescriptor.h"
#include "Platform/OpenFolder.h"
#include "Platform/SystemError.h"

#include <QByteArrayView>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>

namespace orvane::tools::documentReader {

struct Document {
    QString kind; // "PDF", "RTF", "Word document", "OpenDocument text", "Markdown" or "plain text"
    QString text; // already cut to the caller's limit
    qint64 characters = 0; // of the whole text read, in user-perceived characters
    bool isCountExact = true;
    std::optional<qint64> pages; // PDF only
    std::optional<qint64> pagesShown; // PDF only: the last page whose text is in `text`
    // PDF only: reading stopped at its time limit before the end, so what is missing says nothing of the
    // file.
    bool isUnfinished = false;

    bool operator==(const Document &) const = default;
};

// The formats of the rich-text table, in its order.
enum class RichFormat { rtf, wordprocessingML, openDocument };

// How long the pages of one PDF are read at most.
inline constexpr std::chrono::milliseconds pdfTimeLimit = std::chrono::seconds(2);

Expected<Document, ToolFailure> read(const QString &path, qint64 limit,
                                     std::chrono::milliseconds timeLimit = pdfTimeLimit);
// The same of the entry `name` of an open folder, opened from its descriptor without following a link:
// what is read is what that folder holds, whatever happens to its path meanwhile.
Expected<Document, ToolFailure> read(const platform::Folder &folder, const QByteArray &name, qint64 limit,
                                     std::chrono::milliseconds timeLimit = pdfTimeLimit);
// Pages are read until `timeLimit` after the start has passed, whatever the count; a page still being
// read then is cut where it stands. Either way the count is no longer exact and the document unfinished.
Expected<Document, ToolFailure> readPDF(const QString &path, qint64 limit,
                                        std::chrono::milliseconds timeLimit = pdfTimeLimit);
Expected<Document, ToolFailure> readRichText(const QString &path, RichFormat format, qint64 limit);

struct PlainText {
    std::optional<QString> text;
    bool isWhole = true;
};
Expected<PlainText, ToolFailure> readPlainText(const QString &path, bool strict);
// UTF-16 by its byte-order mark; none when a byte is 0; UTF-8 (a character cut by the byte limit
// dropped when not whole); unless strict, Windows-1252 and then ISO 8859-1.
std::optional<QString> decodeText(QByteArrayView bytes, bool isWhole, bool strict);

// Text of small documents only; none on any failure. `isWhole`, when given, is set false when the
// reading stopped at its time limit, so that only part of the text is there.
std::optional<QString> textForMatching(const QString &path, const std::optional<platform::ContentType> &type,
                                       qint64 size, std::chrono::milliseconds timeLimit = pdfTimeLimit,
                                       bool *isWhole = nullptr);
// How a file is opened for reading: a read-only descriptor of it, or why not.
using Opening = std::function<Expected<platform::FileDescriptor, platform::SystemError>()>;
// The same of the file `open` opens (a walk's open folder and the entry it met there), named `name`.
std::optional<QString> textForMatching(const QString &name, const Opening &open,
                                       const std::optional<platform::ContentType> &type, qint64 size,
                                       std::chrono::milliseconds timeLimit = pdfTimeLimit,
                                       bool *isWhole = nullptr);

// The format of the rich-text table a type conforms to, first row first.
std::optional<RichFormat> richFormatOf(const platform::ContentType &type);

// The count of user-perceived characters.
qint64 characterCount(const QString &text);

} // namespace orvane::tools::documentReader
