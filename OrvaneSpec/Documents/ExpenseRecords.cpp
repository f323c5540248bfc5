/*
 * Gives image records and data tables their derived values (file name, expense test, hash, plain
 * text) and their JSON forms. Most keys are coded from lists that pair a key with a member, used
 * for reading and writing alike. An image record's money does not fit such a list, so
 * ImageRecordForm runs the list first and then handles the amount, its currency and the currency
 * flag itself. The macros at the end tie each type to its form.
 */
#include "OrvaneSpec/Documents/ExpenseRecords.h"

#include "OrvaneSpec/Json/Coding.h"

namespace orvane {

const QStringList &ImageRecord::categories()
{
    static const QStringList words { "meals", "travel", "accommodation", "office", "software", "other" };
    return words;
}

QString ImageRecord::name() const
{
    // The piece after the last "/": "a/b/c.png" gives "c.png", a path without "/" is returned
    // whole, and one ending in "/" gives an empty name.
    return path.section(u'/', -1);
}

bool ImageRecord::isExpense() const
{
    // A receipt or invoice without a total does not count, nor does one marked as a duplicate of
    // another record, so summing expenses takes its amount once.
    return (kind == Kind::receipt || kind == Kind::invoice) && total.has_value() && !duplicateOf.has_value();
}

size_t qHash(const ImageRecord &r, size_t seed)
{
    // Records that compare equal must hash equal, so a field may be added here only if equality
    // compares it too.
    return hashFields(seed, r.path, toString(r.kind), r.kindReason, r.labels, r.lines, r.merchant, r.day,
                      r.dayLine, r.total, r.totalLine, r.category, r.categoryReason, r.duplicateOf, r.pages,
                      r.currencyFromMac);
}

QString DataTable::text() const
{
    // The title and the column names each take a line even when empty; the total and the note add
    // one only when present. A title "Meals" with columns "Day" and "Sum" starts "Meals", then
    // "Day | Sum".
    QStringList lines { title };
    QStringList names;
    for (const Column &column : columns)
        names.append(column.name);
    lines.append(names.join(QStringLiteral(" | ")));
    for (const QStringList &row : rows)
        lines.append(row.join(QStringLiteral(" | ")));
    if (total)
        lines.append(total->join(QStringLiteral(" | ")));
    if (!note.isEmpty())
        lines.append(note);
    return lines.join(u'\n');
}

namespace {

// The keys of an image record that code as plain fields; the total (spread over "total" and
// "currency") and the flag written only when set are coded by hand below.
struct ImageRecordFieldsForm : json::FieldsForm<ImageRecordFieldsForm, ImageRecord> {
    static auto fields()
    {
        using R = ImageRecord;
        // A key added here is both written and read, since ImageRecordForm passes through this
        // list in each direction.
        return std::tuple {
            json::field("path", &R::path),
            json::field("kind", &R::kind),
            json::field("kind_reason", &R::kindReason).orDefault(QString()),
            json::field("labels", &R::labels).orDefault(QStringList()),
            json::field("lines", &R::lines).orDefault(QStringList()),
            json::field("merchant", &R::merchant),
            json::field("day", &R::day),
            json::field("day_line", &R::dayLine),
            json::field("total_line", &R::totalLine),
            json::field("category", &R::category),
            json::field("category_reason", &R::categoryReason),
            json::field("duplicate_of", &R::duplicateOf),
            json::field("pages", &R::pages),
        };
    }
};

// The money of an image record as its two keys of the record itself.
struct ImageRecordTotal {
    // Still text at this stage, so that decode can quote an amount it cannot read in its error.
    std::optional<QString> total;
    std::optional<QString> currency;
    std::optional<bool> currencyFromMac;
};

struct ImageRecordTotalForm : json::FieldsForm<ImageRecordTotalForm, ImageRecordTotal> {
    static auto fields()
    {
        // "currency" is left out on purpose: ImageRecordForm::decode reads it once it knows there
        // is a total, so a malformed currency without a total does not fail the record.
        return std::tuple {
            json::field("total", &ImageRecordTotal::total),
            json::field("currency_from_mac", &ImageRecordTotal::currencyFromMac),
        };
    }
};

struct ImageRecordForm {
    static QJsonValue encode(const ImageRecord &record, json::Context &c)
    {
        QJsonObject object = ImageRecordFieldsForm::encode(record, c).toObject();
        ImageRecordTotal total;
        if (record.total) {
            object.insert(QStringLiteral("total"), record.total->plain());
            object.insert(QStringLiteral("currency"), record.total->currency);
        }
        // Written only when true; decode takes a missing key as false, so the flag survives the
        // round trip.
        if (record.currencyFromMac)
            object.insert(QStringLiteral("currency_from_mac"), true);
        return object;
    }

    static bool decode(const QJsonValue &j, ImageRecord &out, json::Context &c)
    {
        // Everything is decoded into locals and moved to `out` at the very end, so a failure
        // leaves the caller's record as it was.
        ImageRecord record;
        ImageRecordTotal total;
        if (!ImageRecordFieldsForm::decode(j, record, c) || !ImageRecordTotalForm::decode(j, total, c))
            return false;
        if (total.total) {
            const std::optional<Decimal> amount = Money::decimalPlain(*total.total);
            if (!amount) {
                // Held in a variable so that it is still in place when fail() is called and the
                // error belongs to this key.
                const auto step = c.key(QStringLiteral("total"));
                return c.fail(Money::notPlainSentence(*total.total));
            }
            // "currency" belongs to the total: it is read only when there is one.
            const auto step = c.key(QStringLiteral("currency"));
            if (!json::Coder<std::optional<QString>>::decode(j.toObject().value(QStringLiteral("currency")),
                                                             total.currency, c))
                return false;
            // A total without a currency is accepted and gets an empty one.
            record.total = Money(*amount, total.currency.value_or(QString()));
        }
        record.currencyFromMac = total.currencyFromMac.value_or(false);
        out = std::move(record);
        return true;
    }
};

struct DataTableColumnForm : json::FieldsForm<DataTableColumnForm, DataTable::Column> {
    static auto fields()
    {
        return std::tuple {
            json::field("name", &DataTable::Column::name),
            json::field("is_numeric", &DataTable::Column::isNumeric),
        };
    }
};

// The "columns" entry relies on the coder for DataTable::Column, which is defined with the others
// at the end.
struct DataTableForm : json::FieldsForm<DataTableForm, DataTable> {
    static auto fields()
    {
        return std::tuple {
            json::field("title", &DataTable::title), json::field("columns", &DataTable::columns),
            json::field("rows", &DataTable::rows),   json::field("total", &DataTable::total),
            json::field("note", &DataTable::note),
        };
    }
};

} // namespace

} // namespace orvane

// The forms live in an unnamed namespace and cannot be named from another source file, so these
// definitions have to stay here, below them.
ORVANE_DEFINE_CODER(orvane::ImageRecord, orvane::ImageRecordForm)
ORVANE_DEFINE_CODER(orvane::DataTable, orvane::DataTableForm)
ORVANE_DEFINE_CODER(orvane::DataTable::Column, orvane::DataTableColumnForm)
