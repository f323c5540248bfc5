/*
 * Looks up the formats documents are written in, measures outlines, and converts outlines and file
 * records to and from generic JSON. One table of facts serves a format's ending, its shown name
 * and the lookup by ending, while named works on the wording of a request. The earlierDocuments
 * readers pick groups by name from a run's results, decode their items and skip those that do not
 * read. The forms near the end give the JSON keys of the outline, its blocks and the file record.
 */
#include "OrvaneSpec/Documents/WrittenDocuments.h"

#include "OrvaneSpec/Json/Coding.h"
#include "OrvaneSpec/Json/GenericForm.h"
#include "OrvaneSpec/Library/EarlierRecords.h"
#include "OrvaneSpec/Library/RequestWords.h"
#include "OrvaneSpec/Tools/ShownNames.h"

#include <QSet>

namespace orvane {

namespace {

struct DocumentFormatFacts {
    DocumentFormat format;
    const char *ending;
    const char *shown;
};

constexpr DocumentFormatFacts documentFormatFacts[] = {
    { DocumentFormat::pdf, "pdf", "a PDF" },
    { DocumentFormat::word, "docx", "a Word document" },
    { DocumentFormat::rtf, "rtf", "a rich text document" },
    { DocumentFormat::markdown, "md", "a Markdown file" },
    { DocumentFormat::spreadsheet, "xlsx", "a spreadsheet" },
};

// A format needs its own row in the table; one without a row would pass as the first entry, PDF.
const DocumentFormatFacts &documentFormatFactsOf(DocumentFormat format)
{
    for (const DocumentFormatFacts &facts : documentFormatFacts)
        if (facts.format == format)
            return facts;
    return documentFormatFacts[0];
}

qsizetype documentCharacters(const QString &text)
{
    return textCharacters(text).size();
}

// Counts the header line, the rows and the total row, but neither title nor note. Columns Item and
// Cost with one row of Tea and 3 give 10 + 1 for the header and 6 + 1 for the row, so 18. A table
// with no columns still counts 1 for its header line.
qsizetype documentTableCharacters(const DataTable &table)
{
    QList<QStringList> lines;
    QStringList names;
    for (const DataTable::Column &column : table.columns)
        names.append(column.name);
    lines.append(names);
    lines.append(table.rows);
    if (table.total)
        lines.append(*table.total);
    qsizetype count = 0;
    for (const QStringList &cells : lines)
        count += documentCharacters(cells.join(QStringLiteral("  "))) + 1;
    return count;
}

} // namespace

namespace documentFormat {

QString ending(DocumentFormat format)
{
    return QString::fromLatin1(documentFormatFactsOf(format).ending);
}

QString shown(DocumentFormat format)
{
    return QString::fromLatin1(documentFormatFactsOf(format).shown);
}

// The ending comes without its dot: "PDF" is found, ".pdf" is not.
std::optional<DocumentFormat> fromEnding(const QString &text)
{
    const QString lower = text.toLower();
    if (lower == u"markdown")
        return DocumentFormat::markdown;
    for (const DocumentFormatFacts &facts : documentFormatFacts)
        if (lower == QLatin1String(facts.ending))
            return facts.format;
    return std::nullopt;
}

// The formats are tried in a fixed order and the first hit wins, so "turn the spreadsheet into a
// pdf" gives PDF before the spreadsheet test is reached. Without a hit there is no default format.
std::optional<DocumentFormat> named(const QString &request)
{
    const QStringList words = RequestWords::words(request);
    const auto occurs
        = [&](const QStringList &phrases) { return !RequestWords::matches(phrases, words).isEmpty(); };
    const auto hasWordOf = [&](const QStringList &verbs) {
        return std::any_of(words.begin(), words.end(), [&](const QString &w) { return verbs.contains(w); });
    };

    // A PDF may be the source as well as the goal, so a verb and a lead are both needed. "save it
    // as a pdf" passes, with "a" just before the word; "turn the pdf into a word document" has
    // only "the" and "turn" before it and goes on to the Word test.
    if (occurs({ "pdf", "pdfs" })
        && hasWordOf({ "write", "make", "save", "export", "turn", "into", "as", "create", "put" })) {
        // Only "pdf" itself, led by "a", "as", "into", "in" or "to" within two words, names the format.
        static const QStringList leads { "a", "as", "into", "in", "to" };
        for (const RequestWords::Range &range : RequestWords::matches({ "pdf" }, words)) {
            // The test against 0 covers a request that has fewer than two words before "pdf".
            for (qsizetype before = range.start - 1; before >= 0 && before >= range.start - 2; --before)
                if (leads.contains(words[before]))
                    return DocumentFormat::pdf;
        }
    }
    // The word "word" alone is no hit, as it is ordinary English. These phrases need no verb: a
    // mention of docx is enough.
    if (occurs({ "word document*", "word doc", "word docs", "word file*", "in word", "docx" }))
        return DocumentFormat::word;
    if (occurs({ "rtf", "rich text" }))
        return DocumentFormat::rtf;
    if (occurs({ "markdown" }))
        return DocumentFormat::markdown;
    // A verb is needed here too, but no lead: "make a spreadsheet" names the format, "sum the
    // spreadsheet" does not.
    if (occurs({ "spreadsheet", "spreadsheets", "excel", "xlsx" })
        && hasWordOf({ "make", "create", "put", "turn", "into", "as", "export", "save", "write", "build",
                       "give", "generate" }))
        return DocumentFormat::spreadsheet;
    return std::nullopt;
}

} // namespace documentFormat

QList<DataTable> DocumentOutline::tables() const
{
    QList<DataTable> found;
    // Goes by the table being present, not by the block's kind.
    for (const Block &block : blocks)
        if (block.table)
            found.append(*block.table);
    return found;
}

qsizetype DocumentOutline::characters() const
{
    qsizetype count = documentCharacters(title) + documentCharacters(subtitle);
    for (const Block &block : blocks) {
        count += documentCharacters(block.text);
        for (const QString &item : block.items)
            count += documentCharacters(item) + 2;
        if (block.table)
            count += documentTableCharacters(*block.table);
    }
    return count;
}

JSONValue DocumentOutline::record() const
{
    return json::toGeneric(*this);
}

std::optional<DocumentOutline> DocumentOutline::fromRecord(const JSONValue &record)
{
    return json::fromGeneric<DocumentOutline>(record);
}

JSONValue WrittenDocument::record() const
{
    return json::toGeneric(*this);
}

std::optional<WrittenDocument> WrittenDocument::fromRecord(const JSONValue &record)
{
    return json::fromGeneric<WrittenDocument>(record);
}

namespace earlierDocuments {

// A file recorded twice appears twice; nothing is merged by path, unlike in imageRecords.
QList<WrittenDocument> writtenDocuments(const QList<EarlierResult> &results)
{
    QList<WrittenDocument> documents;
    for (const EarlierRecords &group : records(results, QStringLiteral("document")))
        for (const JSONValue &item : group.records.items)
            if (std::optional<WrittenDocument> document = WrittenDocument::fromRecord(item))
                documents.append(std::move(*document));
    return documents;
}

// If no item of the last group reads, the result is empty; earlier groups are not tried instead.
QList<DataTable> latestTables(const QList<EarlierResult> &results)
{
    const QList<EarlierRecords> groups = records(results, QStringLiteral("table"));
    QList<DataTable> tables;
    if (groups.isEmpty())
        return tables;
    for (const JSONValue &item : groups.last().records.items)
        if (std::optional<DataTable> table = json::fromGeneric<DataTable>(item))
            tables.append(std::move(*table));
    return tables;
}

// Walks the groups from last to first and keeps the first reading met for a path, so a later group
// wins; within one group the earlier item wins. The final reversal puts the readings of earlier
// groups in front again.
QList<ImageRecord> imageRecords(const QList<EarlierResult> &results)
{
    const QList<EarlierRecords> groups = records(results, QStringLiteral("images"));
    QList<ImageRecord> kept;
    QSet<QString> paths;
    for (auto group = groups.crbegin(); group != groups.crend(); ++group) {
        for (const JSONValue &item : group->records.items) {
            std::optional<ImageRecord> record = json::fromGeneric<ImageRecord>(item);
            if (record && !paths.contains(record->path)) {
                // The path is noted before the record is moved from, while it still holds its
                // text.
                paths.insert(record->path);
                kept.append(std::move(*record));
            }
        }
    }
    std::reverse(kept.begin(), kept.end());
    return kept;
}

} // namespace earlierDocuments

namespace {

struct DocumentBlockForm : json::FieldsForm<DocumentBlockForm, DocumentOutline::Block> {
    static auto fields()
    {
        using B = DocumentOutline::Block;
        return std::tuple {
            json::field("kind", &B::kind),
            json::field("text", &B::text),
            json::field("items", &B::items),
            json::field("table", &B::table),
        };
    }
};

struct DocumentOutlineForm : json::FieldsForm<DocumentOutlineForm, DocumentOutline> {
    static auto fields()
    {
        return std::tuple {
            json::field("title", &DocumentOutline::title),
            json::field("subtitle", &DocumentOutline::subtitle),
            json::field("blocks", &DocumentOutline::blocks),
            json::field("kind", &DocumentOutline::kind),
        };
    }
};

// The strings are the keys of the stored record; after renaming one, a record made under the old
// key no longer supplies that value.
struct WrittenDocumentForm : json::FieldsForm<WrittenDocumentForm, WrittenDocument> {
    static auto fields()
    {
        using W = WrittenDocument;
        return std::tuple {
            json::field("path", &W::path),     json::field("format", &W::format),
            json::field("title", &W::title),   json::field("kind", &W::kind),
            json::field("pages", &W::pages),   json::field("bytes", &W::bytes),
            json::field("sha256", &W::sha256), json::field("total", &W::total),
        };
    }
};

} // namespace

} // namespace orvane

// The forms have internal linkage, so these coders must be defined in the same source file as
// them.
ORVANE_DEFINE_CODER(orvane::DocumentOutline::Block, orvane::DocumentBlockForm)
ORVANE_DEFINE_CODER(orvane::DocumentOutline, orvane::DocumentOutlineForm)
ORVANE_DEFINE_CODER(orvane::WrittenDocument, orvane::WrittenDocumentForm)
