// What was read from a picture of a receipt, an invoice or a scanned page, and the tables of figures
// made from such readings.
#pragma once

#include "OrvaneCore/Enumeration.h"
#include "OrvaneCore/Hashing.h"
#include "OrvaneSpec/Documents/Money.h"
#include "OrvaneSpec/Json/CoderDeclaration.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace orvane {

struct ImageRecord {
    enum class Kind { receipt, invoice, screenshot, scannedDocument, photo, other };
    ORVANE_MEMBER_ENUM_TEXTS(Kind, { Kind::receipt, "receipt" }, { Kind::invoice, "invoice" },
                             { Kind::screenshot, "screenshot" },
                             { Kind::scannedDocument, "scanned_document" }, { Kind::photo, "photo" },
                             { Kind::other, "other" })

    QString path;
    Kind kind = Kind::other;
    QString kindReason;
    QStringList labels;
    QStringList lines;
    std::optional<QString> merchant;
    std::optional<QString> day; // as the reader wrote it
    std::optional<QString> dayLine;
    std::optional<Money> total;
    std::optional<QString> totalLine;
    std::optional<QString> category; // one of categories(), though nothing enforces it
    std::optional<QString> categoryReason;
    std::optional<QString> duplicateOf; // the path of an earlier image of the same document
    std::optional<qint64> pages;
    bool currencyFromMac = false; // the total's currency came from the computer's settings, not the image

    // The expense categories: "meals", "travel", "accommodation", "office", "software", "other".
    static const QStringList &categories();

    // The file name of path.
    QString name() const;
    // A receipt or invoice with a total that is no duplicate of another image.
    bool isExpense() const;

    bool operator==(const ImageRecord &) const = default;
};

size_t qHash(const ImageRecord &record, size_t seed = 0);

struct DataTable {
    struct Column {
        QString name;
        bool isNumeric = false;
        bool operator==(const Column &) const = default;
    };

    QString title;
    QList<Column> columns;
    QList<QStringList> rows; // a row may hold fewer or more cells than there are columns
    std::optional<QStringList> total;
    QString note;

    // The title, the column names, each row and the total row with cells joined by " | ", then the
    // note when there is one; one line break between lines, none at the end.
    QString text() const;

    bool operator==(const DataTable &) const = default;
};

inline size_t qHash(const DataTable::Column &column, size_t seed = 0)
{
    return hashFields(seed, column.name, column.isNumeric);
}

inline size_t qHash(const DataTable &table, size_t seed = 0)
{
    return hashFields(seed, table.title, table.columns, table.rows, table.total, table.note);
}

// How receipts are grouped into an expense table.
ORVANE_ENUM(ReceiptGrouping, category, supplier, month)

} // namespace orvane

ORVANE_DECLARE_CODER(orvane::ImageRecord)
ORVANE_DECLARE_CODER(orvane::DataTable)
ORVANE_DECLARE_CODER(orvane::DataTable::Column)
