// The vocabulary of documents the agent writes: the outline of a document, the formats and looks it can
// have, the record of a written file, and the readers of what earlier steps of a run left behind
// (written documents, tables, readings of pictures). Nothing here writes a file.
#pragma once

#include "OrvaneCore/Enumeration.h"
#include "OrvaneCore/Hashing.h"
#include "OrvaneSpec/Documents/ExpenseRecords.h"
#include "OrvaneSpec/Json/CoderDeclaration.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace orvane {

class JSONValue;
struct EarlierResult;

ORVANE_ENUM(DocumentFormat, pdf, word, rtf, markdown, spreadsheet)
ORVANE_ENUM(DocumentLook, clean, classic)

namespace documentFormat {
// "pdf", "docx", "rtf", "md", "xlsx".
QString ending(DocumentFormat format);
// "a PDF", "a Word document", ... for sentences.
QString shown(DocumentFormat format);
// The format of a file extension in any letter case; "markdown" also names Markdown.
std::optional<DocumentFormat> fromEnding(const QString &ending);
// The format the wording of a request asks for, if any.
std::optional<DocumentFormat> named(const QString &request);
} // namespace documentFormat

struct DocumentOutline {
    struct Block {
        ORVANE_MEMBER_ENUM(Kind, heading, paragraph, bullets, table, note)

        Kind kind = Kind::paragraph;
        QString text; // empty for bullets and tables
        QStringList items; // the bullet items
        std::optional<DataTable> table;

        static Block heading(const QString &text) { return { Kind::heading, text, {}, std::nullopt }; }
        static Block paragraph(const QString &text) { return { Kind::paragraph, text, {}, std::nullopt }; }
        static Block note(const QString &text) { return { Kind::note, text, {}, std::nullopt }; }
        static Block bullets(const QStringList &items) { return { Kind::bullets, {}, items, std::nullopt }; }
        static Block tableOf(const DataTable &table) { return { Kind::table, {}, {}, table }; }

        bool operator==(const Block &) const = default;
    };

    QString title;
    QString subtitle;
    QList<Block> blocks;
    QString kind; // what kind of document, in words

    // The tables of every block that holds one, in block order.
    QList<DataTable> tables() const;
    // The size in user-perceived characters: title, subtitle, block texts, items (2 more each) and
    // tables (each line's cells joined by two spaces, plus 1).
    qsizetype characters() const;

    // The generic JSON form; null when it cannot be made.
    JSONValue record() const;
    static std::optional<DocumentOutline> fromRecord(const JSONValue &record);

    bool operator==(const DocumentOutline &) const = default;
};

inline size_t qHash(const DocumentOutline::Block &block, size_t seed = 0)
{
    return hashFields(seed, block.kind, block.text, block.items, block.table);
}

inline size_t qHash(const DocumentOutline &outline, size_t seed = 0)
{
    return hashFields(seed, outline.title, outline.subtitle, outline.blocks, outline.kind);
}

struct WrittenDocument {
    QString path;
    DocumentFormat format = DocumentFormat::pdf;
    QString title;
    QString kind;
    qint64 pages = 0;
    qint64 bytes = 0;
    QString sha256; // kept as given
    std::optional<QString> total; // the total the document states, where it sums figures

    JSONValue record() const;
    static std::optional<WrittenDocument> fromRecord(const JSONValue &record);

    bool operator==(const WrittenDocument &) const = default;
};

inline size_t qHash(const WrittenDocument &d, size_t seed = 0)
{
    return hashFields(seed, d.path, d.format, d.title, d.kind, d.pages, d.bytes, d.sha256, d.total);
}

// Readers of the records earlier steps of a run left, by group name.
namespace earlierDocuments {
// Every written document of every "document" group, in run order; items that do not read are left out.
QList<WrittenDocument> writtenDocuments(const QList<EarlierResult> &results);
// The tables of the last "table" group only.
QList<DataTable> latestTables(const QList<EarlierResult> &results);
// The readings of pictures of the "images" groups, one per path, a later group's reading winning.
QList<ImageRecord> imageRecords(const QList<EarlierResult> &results);
} // namespace earlierDocuments

} // namespace orvane

ORVANE_DECLARE_CODER(orvane::DocumentOutline)
ORVANE_DECLARE_CODER(orvane::DocumentOutline::Block)
ORVANE_DECLARE_CODER(orvane::WrittenDocument)
