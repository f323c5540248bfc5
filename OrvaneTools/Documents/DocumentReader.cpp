/*
 * Reads a file's text, choosing the way by the content type its name suggests: PDF first, then the
 * rich formats, then plain text. The public overloads wrap a path or a folder entry in one small
 * source, so naming and opening work alike for both. Each way has its own bound: a clock for PDFs,
 * a file size and an unpacked size for rich formats, a byte limit for plain text. The text is then
 * clipped to the caller's character limit. Matching uses the same readers with tighter limits and
 * gives nothing where reading would give a failure.
 */
#include "OrvaneTools/Documents/DocumentReader.h"

#include "OrvaneTools/Documents/Markdown.h"
#include "OrvaneTools/Documents/PdfPages.h"
#include "OrvaneTools/Documents/RichText.h"
#include "OrvaneTools/Documents/TextEncodings.h"
#include "OrvaneTools/Documents/ZipBudget.h"
#include "OrvaneTools/Files/SafeOpen.h"
#include "OrvaneTools/Wording/FileFailure.h"
#include "OrvaneTools/Wording/ToolWording.h"
#include "Platform/HelperModules.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QStringDecoder>
#include <QTextBoundaryFinder>

#include <cerrno>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace orvane::tools::documentReader {

namespace {

// The limits act differently. A plain file past its limit is cut and marked as not whole, while a
// rich file past its limit is refused, since a zip keeps its directory at the end and could not be
// opened from its first part.
constexpr qint64 plainByteLimit = 4'000'000;
constexpr qint64 richByteLimit = 100'000'000;
constexpr qint64 zipTextBudget = 64'000'000;

// The identifier decides the match and the label goes into sentences. articleForm compares labels
// by their text, so a changed label must be changed there too.
struct RichRow {
    const char *identifier;
    RichFormat format;
    const char *label;
};

// The Word 97 form is left out: nothing here reads it.
constexpr RichRow richRows[] = {
    { "public.rtf", RichFormat::rtf, "RTF" },
    { "org.openxmlformats.wordprocessingml.document", RichFormat::wordprocessingML, "Word document" },
    { "org.oasis-open.opendocument.text", RichFormat::openDocument, "OpenDocument text" },
};

QString labelOf(RichFormat format)
{
    for (const RichRow &row : richRows)
        if (row.format == format)
            return QString::fromLatin1(row.label);
    return {};
}

// The article follows the sound, as in "an RTF" but "a Word document", so a new label spoken with
// a vowel first has to be added to the test.
QString articleForm(const QString &label)
{
    return (label == u"RTF" || label == u"OpenDocument text" ? QStringLiteral("an ") : QStringLiteral("a "))
        + label;
}

QString nameOf(const QString &path)
{
    // Without a slash lastIndexOf gives -1, so the cut starts at 0 and the whole text is the name.
    return path.mid(path.lastIndexOf(u'/') + 1);
}

// A file to read: its name, for the sentences and its kind, and the one way to open it.
struct Source {
    QString name;
    // Nothing is opened until a reader calls this, so a file refused by its type is never touched.
    std::function<Expected<platform::FileDescriptor, platform::SystemError>()> open;

    static Source atPath(const QString &path)
    {
        // The path is captured by value, so the source does not depend on the caller's string.
        return { nameOf(path), [path] { return openForReading(path); } };
    }
};

ToolFailure failure(ToolFailure::Kind kind, QString message)
{
    return ToolFailure { kind, std::move(message) };
}

bool countsAsText(const platform::ContentType &type)
{
    return conformsTreatingMarkdownAsText(type, QStringLiteral("public.text"));
}

// Reads at most `most` bytes from the descriptor.
Expected<QByteArray, platform::SystemError> readUpTo(int descriptor, qint64 most)
{
    QByteArray bytes;
    constexpr qint64 piece = 1 << 20;
    // The buffer grows by at most 1 MiB a round, so memory follows the real length of the file and
    // not the limit. A short read is no end of file; the loop goes on until a read gives zero or
    // the limit is reached.
    while (bytes.size() < most) {
        const qint64 want = std::min<qint64>(piece, most - bytes.size());
        const qsizetype before = bytes.size();
        bytes.resize(before + want);
        ssize_t got;
        // A signal can interrupt a read before any data arrives; that is no failure, so the same
        // read is tried again.
        do {
            got = ::read(descriptor, bytes.data() + before, size_t(want));
        } while (got < 0 && errno == EINTR);
        if (got < 0)
            return unexpected(platform::SystemError::last());
        // Trims the room that was not filled, or the padding would pass for file content.
        bytes.resize(before + got);
        if (got == 0)
            break;
    }
    return bytes;
}

std::optional<QString> strictUtf8(QByteArrayView bytes)
{
    // Stateless, so a sequence broken off at the end counts as an error instead of being kept for
    // a next call. decodeText relies on this to notice a cut character.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

// The PDF module's entry, loaded the first time a PDF is read.
OpenPdf pdfEntry()
{
    // Loaded once for the life of the process. A failed load is kept as well, so a missing module
    // stays missing until a restart.
    static const auto entry = reinterpret_cast<OpenPdf>(
        platform::helperModuleEntry(QStringLiteral(ORVANE_PDF_MODULE), ORVANE_PDF_ENTRY));
    return entry;
}

} // namespace

// Counts characters as a reader sees them, not UTF-16 units: "e" followed by a combining accent is
// two units but one character. The finder starts at 0 and gives -1 past the end, so "ab" stops at
// 1 and 2 and counts as 2.
qint64 characterCount(const QString &text)
{
    if (text.isEmpty())
        return 0;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qint64 count = 0;
    while (finder.toNextBoundary() >= 0)
        ++count;
    return count;
}

std::optional<RichFormat> richFormatOf(const platform::ContentType &type)
{
    for (const RichRow &row : richRows) {
        const QString identifier = QString::fromLatin1(row.identifier);
        // A row counts only if the type database knows its identifier; the first row that matches
        // decides.
        if (platform::ContentType::withIdentifier(identifier) && type.conformsTo(identifier))
            return row.format;
    }
    return std::nullopt;
}

std::optional<QString> decodeText(QByteArrayView bytes, bool isWhole, bool strict)
{
    // UTF-16 is accepted only with its byte order mark, which also gives the byte order. The mark
    // itself is skipped before decoding.
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        const bool little = bytes.startsWith("\xFF\xFE");
        QStringDecoder decoder(little ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE,
                               QStringDecoder::Flag::Stateless);
        QString text = decoder(bytes.sliced(2));
        if (decoder.hasError())
            return std::nullopt;
        return text;
    }
    // Must come after the UTF-16 branch, because Latin letters in UTF-16 are full of zero bytes.
    // Elsewhere a zero byte means the content is not text, even when not strict.
    if (bytes.contains('\0'))
        return std::nullopt;
    // A cut may fall inside a UTF-8 character, which is at most 4 bytes long, so up to 3 stray
    // bytes are dropped. If "é" (C3 A9) is cut after C3, the first attempt fails and dropping one
    // byte succeeds. A whole file gets a single attempt, since a broken end there is a real error.
    const int attempts = isWhole ? 1 : 4;
    for (int drop = 0; drop < attempts && drop <= bytes.size(); ++drop) {
        if (std::optional<QString> text = strictUtf8(bytes.first(bytes.size() - drop)))
            return text;
    }
    // Strict callers stop here, because the encodings below would turn nearly any bytes into
    // letters.
    if (strict)
        return std::nullopt;
    if (std::optional<QString> text = textEncodings::fromWindows1252(bytes))
        return text;
    // Latin-1 gives each of the 256 byte values a character, so this last step cannot fail.
    return QString::fromLatin1(bytes);
}

namespace {

Expected<PlainText, ToolFailure> readPlainText(const Source &source, bool strict)
{
    const QString action = QStringLiteral("read ") + source.name;
    const auto opened = source.open();
    if (!opened)
        return unexpected(fileFailure(opened.error(), action));
    // One byte more than the limit is asked for, which tells a file of exactly 4,000,000 bytes,
    // still whole, from a longer one.
    const Expected<QByteArray, platform::SystemError> bytes = readUpTo(opened->get(), plainByteLimit + 1);
    if (!bytes)
        return unexpected(fileFailure(bytes.error(), action));
    const bool isWhole = bytes->size() <= plainByteLimit;
    std::optional<QString> text = decodeText(
        QByteArrayView(*bytes).first(std::min<qint64>(bytes->size(), plainByteLimit)), isWhole, strict);
    // A mark left at the start would show up in the text and count as a character.
    if (text && text->startsWith(QChar(0xFEFF)))
        text->remove(0, 1);
    // Succeeds even when the bytes are not text: the text is then empty as an optional, and the
    // caller must test it.
    return PlainText { text, isWhole };
}

Expected<Document, ToolFailure> readPDF(const Source &source, qint64 limit,
                                        std::chrono::milliseconds timeLimit)
{
    const QString &name = source.name;
    const auto cannotOpen = [&] {
        return unexpected(
            failure(ToolFailure::Kind::invalid,
                    name + QStringLiteral(" could not be opened as a PDF. The file may be damaged.")));
    };
    auto opened = source.open();
    if (!opened)
        return unexpected(fileFailure(opened.error(), QStringLiteral("read ") + name));
    QFile file;
    // The descriptor changes hands only after this succeeds. On failure `opened` still owns it;
    // without the release that follows, both would close it.
    if (!file.open(opened->get(), QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        return cannotOpen();
    opened->release(); // the file closes it now
    const OpenPdf open = pdfEntry();
    if (!open)
        return unexpected(failure(
            ToolFailure::Kind::unavailable,
            name + QStringLiteral(" could not be read: the PDF reader is missing on this computer.")));
    // The document reads from the file it is given, so the file is declared first and outlives it.
    const std::unique_ptr<PdfPages> document(open(&file));
    if (!document)
        return cannotOpen();
    if (document->locked())
        return unexpected(failure(
            ToolFailure::Kind::permission,
            name
                + QStringLiteral(" is protected by a password, so its text cannot be read. Tell the user.")));
    // Starts after the file is open and unlocked, so the limit covers the pages alone.
    const QDeadlineTimer deadline(timeLimit);
    QString collected;
    qint64 collectedCount = 0;
    qint64 count = 0;
    qint64 lastShown = 0;
    bool exact = true;
    const int pages = document->count();
    for (int index = 0; index < pages && exact; ++index) {
        // Pages may share one content stream that inflates without end, and a page may hold no
        // text at all, so the clock is read before every page, not only once the limit is reached.
        if (deadline.hasExpired()) {
            exact = false;
            break;
        }
        bool cut = false;
        const QString pageText = document->text(index, deadline, cut).trimmed();
        // A page cut by the clock still adds the text it gave, and then the loop ends.
        exact = !cut;
        if (pageText.isEmpty())
            continue;
        // The blank line between pages belongs to the later page and is counted with it. Testing
        // the count, not the index, keeps empty first pages from leaving blank lines at the top.
        const QString piece = count > 0 ? QStringLiteral("\n\n") + pageText : pageText;
        const qint64 pieceCount = characterCount(piece);
        // Past the limit text is no longer kept, but counting goes on so the total is known. With
        // pages "ab", "" and "cd" and a limit of 3, "ab" counts 2, the blank page is skipped, and
        // "cd" with its separator adds 4. The total is 6, the last page shown is 3, and clipText
        // shortens what was collected.
        if (collectedCount < limit) {
            collected += piece;
            collectedCount += pieceCount;
            lastShown = index + 1;
        }
        count += pieceCount;
    }
    return Document {
        QStringLiteral("PDF"), clipText(collected, limit), count, exact, qint64(pages), lastShown, !exact
    };
}

Expected<Document, ToolFailure> readRichText(const Source &source, RichFormat format, qint64 limit)
{
    const QString &name = source.name;
    const QString label = labelOf(format);
    const QString couldNot
        = name + QStringLiteral(" could not be opened as ") + articleForm(label) + QStringLiteral(" file: ");
    auto opened = source.open();
    if (!opened)
        return unexpected(
            failure(ToolFailure::Kind::invalid, couldNot + opened.error().description() + u'.'));
    struct stat status { };
    // Refuses a large regular file before reading it. Where the size is unknown or the source is
    // not a regular file, the check after the read applies the same limit.
    if (::fstat(opened->get(), &status) == 0 && S_ISREG(status.st_mode) && status.st_size > richByteLimit)
        return unexpected(failure(ToolFailure::Kind::refused,
                                  name + QStringLiteral(" is larger than 100 MB, more than Orvane reads as ")
                                      + articleForm(label) + QStringLiteral(" file.")));
    const Expected<QByteArray, platform::SystemError> bytes = readUpTo(opened->get(), richByteLimit + 1);
    opened->reset(); // all is read: the file is not held through the unpacking below
    if (!bytes)
        return unexpected(failure(ToolFailure::Kind::invalid, couldNot + bytes.error().description() + u'.'));
    if (bytes->size() > richByteLimit)
        return unexpected(failure(ToolFailure::Kind::refused,
                                  name + QStringLiteral(" is larger than 100 MB, more than Orvane reads as ")
                                      + articleForm(label) + QStringLiteral(" file.")));
    // The Word and OpenDocument forms are zip archives, and a small one can unpack to a huge size,
    // so the XML parts are measured before any text is taken out. RTF is not packed and skips
    // this.
    if (format != RichFormat::rtf) {
        const zipBudget::Result<qint64> measured
            = zipBudget::unpackedSize(*bytes, zipTextBudget, zipBudget::isXMLPart);
        if (!measured) {
            if (measured.error().kind == zipBudget::Problem::Kind::tooLarge)
                return unexpected(failure(
                    ToolFailure::Kind::refused,
                    name
                        + QStringLiteral(
                            " unpacks to more than 64 MB of text, more than Orvane reads in one go.")));
            return unexpected(failure(ToolFailure::Kind::invalid, couldNot + measured.error().sentence()));
        }
    }
    // The last branch takes whatever is neither RTF nor Word, so a new format needs a branch of
    // its own.
    Expected<QString, QString> text = format == RichFormat::rtf ? richText::fromRTF(*bytes)
        : format == RichFormat::wordprocessingML                ? richText::fromWordprocessingML(*bytes)
                                                                : richText::fromOpenDocument(*bytes);
    if (!text)
        return unexpected(failure(ToolFailure::Kind::invalid, couldNot + text.error()));
    // The count covers the full text and not the clipped one, so a count above the limit shows
    // that something was left out.
    return Document {
        label, clipText(*text, limit), characterCount(*text), true, std::nullopt, std::nullopt
    };
}

Expected<Document, ToolFailure> read(const Source &source, qint64 limit, std::chrono::milliseconds timeLimit)
{
    const QString &name = source.name;
    // The type comes from the name alone; the content is not looked at to choose a reader.
    const std::optional<platform::ContentType> type = platform::ContentType::forFileName(name);
    if (type && type->conformsTo(QStringLiteral("com.adobe.pdf")))
        return readPDF(source, limit, timeLimit);
    if (type) {
        if (const std::optional<RichFormat> format = richFormatOf(*type))
            return readRichText(source, *format, limit);
    }
    // A file whose type is unknown or says nothing definite is tried as text instead of being
    // turned away.
    const bool asText
        = !type || type->isDynamic() || type->identifier() == u"public.data" || countsAsText(*type);
    if (!asText) {
        return unexpected(
            failure(ToolFailure::Kind::invalid,
                    name + QStringLiteral(" is a ")
                        + type->localizedDescription().value_or(QStringLiteral("file of a kind"))
                        + QStringLiteral(", which read_file cannot open. read_file reads plain text, "
                                         "Markdown, RTF, Word and PDF files.")));
    }
    // Lenient decoding is kept for types known to be text. For example, notes.txt in Windows-1252
    // is read, while the same bytes under an unknown extension are refused, so that binary data is
    // not shown as letters.
    const Expected<PlainText, ToolFailure> plain = readPlainText(source, !(type && countsAsText(*type)));
    if (!plain)
        return unexpected(plain.error());
    if (!plain->text)
        return unexpected(failure(ToolFailure::Kind::invalid,
                                  name
                                      + QStringLiteral(" does not hold readable text. read_file reads plain "
                                                       "text, Markdown, RTF, Word and PDF files.")));
    QString kind = QStringLiteral("plain text");
    if (type) {
        const std::optional<platform::ContentType> markdown
            = platform::ContentType::withIdentifier(markdownIdentifier);
        if (isMarkdownContentType(*type) || (markdown && type->conformsTo(*markdown)))
            kind = QStringLiteral("Markdown");
    }
    return Document { kind,
                      clipText(*plain->text, limit),
                      characterCount(*plain->text),
                      plain->isWhole,
                      std::nullopt,
                      std::nullopt };
}

} // namespace

Expected<PlainText, ToolFailure> readPlainText(const QString &path, bool strict)
{
    return readPlainText(Source::atPath(path), strict);
}

Expected<Document, ToolFailure> readPDF(const QString &path, qint64 limit,
                                        std::chrono::milliseconds timeLimit)
{
    return readPDF(Source::atPath(path), limit, timeLimit);
}

Expected<Document, ToolFailure> readRichText(const QString &path, RichFormat format, qint64 limit)
{
    return readRichText(Source::atPath(path), format, limit);
}

Expected<Document, ToolFailure> read(const QString &path, qint64 limit, std::chrono::milliseconds timeLimit)
{
    return read(Source::atPath(path), limit, timeLimit);
}

Expected<Document, ToolFailure> read(const platform::Folder &folder, const QByteArray &name, qint64 limit,
                                     std::chrono::milliseconds timeLimit)
{
    // The raw bytes open the entry and the decoded name serves the wording and the type, so a name
    // that does not decode cleanly can still be opened. The folder is held by reference, which is
    // enough as the source is used up within this call.
    return read(
        Source { QFile::decodeName(name), [&folder, name] { return openEntryForReading(folder, name); } },
        limit, timeLimit);
}

std::optional<QString> textForMatching(const QString &path, const std::optional<platform::ContentType> &type,
                                       qint64 size, std::chrono::milliseconds timeLimit, bool *isWhole)
{
    return textForMatching(
        nameOf(path), [path] { return openForReading(path); }, type, size, timeLimit, isWhole);
}

std::optional<QString> textForMatching(const QString &name, const Opening &open,
                                       const std::optional<platform::ContentType> &type, qint64 size,
                                       std::chrono::milliseconds timeLimit, bool *isWhole)
{
    // Set before any early return, so it says true even when no text comes back; it means
    // something only along with a result.
    if (isWhole)
        *isWhole = true;
    // The size is the caller's figure and is not measured here. Together with the limits below it
    // keeps empty and large files from being opened at all.
    if (!type || size <= 0)
        return std::nullopt;
    const Source source { name, open };
    if (type->conformsTo(QStringLiteral("com.adobe.pdf")) || richFormatOf(*type)) {
        if (size > 2'000'000)
            return std::nullopt;
        const Expected<Document, ToolFailure> document = read(source, 400'000, timeLimit);
        if (!document)
            return std::nullopt;
        // A PDF stopped by the clock gives only part of its text, so a missing match there does
        // not prove the words are absent.
        if (isWhole)
            *isWhole = !document->isUnfinished;
        return document->text;
    }
    // This limit lies below the plain byte limit, so a file of the stated size is read whole.
    // Decoding is strict: text that is neither UTF-8 nor marked UTF-16 gives no result.
    if (countsAsText(*type) && size <= 1'000'000) {
        const Expected<PlainText, ToolFailure> plain = readPlainText(source, true);
        if (!plain)
            return std::nullopt;
        return plain->text;
    }
    return std::nullopt;
}

} // namespace orvane::tools::documentReader
