// Readings of pictures (their JSON keys both ways, with the total spread over two keys), what counts as
// an expense, and tables of figures as text.
#include "OrvaneSpec/Documents/ExpenseRecords.h"

#include "OrvaneSpec/Json/Coding.h"
#include "tests/Support/GoldenForm.h"

#include <gtest/gtest.h>

using namespace orvane;

namespace {

const QString expenseGolden = QStringLiteral(ORVANE_GOLDEN_DIR);

// Builds a new record at each call, so a test can change one and compare it with an untouched one.
ImageRecord fullReceipt()
{
    ImageRecord r;
    r.path = QStringLiteral("/Users/ana/Receipts/cafe lisboa.jpg");
    r.kind = ImageRecord::Kind::receipt;
    r.kindReason = QStringLiteral("A total and a merchant");
    r.labels = { "document", "paper" };
    r.lines = { "Cafe Lisboa", "2026-10-03", "TOTAL 12.40" };
    r.merchant = QStringLiteral("Cafe Lisboa");
    r.day = QStringLiteral("2026-10-03");
    r.dayLine = QStringLiteral("2026-10-03");
    // Decimal::read gives an optional that is dereferenced unchecked, so the literal has to be a
    // readable amount. The lower-case code matters to the equality check further down, which
    // builds the same total from 12.40 and EUR.
    r.total = Money(*Decimal::read(u"12.4"), QStringLiteral("eur"));
    r.totalLine = QStringLiteral("TOTAL 12.40");
    r.category = QStringLiteral("meals");
    r.categoryReason = QStringLiteral("A cafe");
    r.duplicateOf = QStringLiteral("/Users/ana/Receipts/cafe.jpg");
    r.pages = 2;
    r.currencyFromMac = true;
    return r;
}

TEST(ImageRecord, JsonKeysBothWays)
{
    orvane::testing::expectGoldenForm(fullReceipt(), expenseGolden, "image-record.json");

    ImageRecord bare;
    bare.path = QStringLiteral("/a.png");
    bare.kind = ImageRecord::Kind::scannedDocument;
    orvane::testing::expectGoldenForm(bare, expenseGolden, "image-record-bare.json");

    struct Case {
        const char *json;
        std::optional<std::pair<const char *, const char *>> total; // plain amount, currency
        bool currencyFromMac = false;
    };
    // The amount decides whether there is a total: a currency alone, or beside a null amount,
    // gives none, while an amount alone gives a total with an empty currency. Spaces around the
    // amount are ignored and the code is put in capitals, so " 9.9 " with usd reads as 9.90 USD. A
    // null flag or list reads like an absent one.
    const Case reads[] = {
        { R"({"path": "/a", "kind": "receipt"})", std::nullopt },
        { R"({"path": "/a", "kind": "receipt", "currency": "usd"})", std::nullopt },
        { R"({"path": "/a", "kind": "receipt", "total": "9.90"})", std::pair { "9.90", "" } },
        { R"({"path": "/a", "kind": "receipt", "total": " 9.9 ", "currency": "usd"})",
          std::pair { "9.90", "USD" } },
        { R"({"path": "/a", "kind": "receipt", "total": null, "currency": "usd"})", std::nullopt },
        { R"({"path": "/a", "kind": "receipt", "currency_from_mac": null, "labels": null})", std::nullopt,
          false },
        { R"({"path": "/a", "kind": "receipt", "currency_from_mac": true})", std::nullopt, true },
    };
    for (const Case &c : reads) {
        const auto read = json::decode<ImageRecord>(c.json);
        // ASSERT leaves the test here, because the lines below dereference the result.
        ASSERT_TRUE(read.hasValue()) << c.json << ": " << qPrintable(read.error().sentence());
        EXPECT_EQ(read->total.has_value(), c.total.has_value()) << c.json;
        // Both sides are checked, so a total on one side only is reported by the line above and no
        // empty optional is read.
        if (read->total && c.total) {
            EXPECT_EQ(read->total->plain(), QString::fromLatin1(c.total->first)) << c.json;
            EXPECT_EQ(read->total->currency, QString::fromLatin1(c.total->second)) << c.json;
        }
        EXPECT_EQ(read->currencyFromMac, c.currencyFromMac) << c.json;
        // No row fills these three, so each must come out empty, also where labels is null.
        EXPECT_TRUE(read->kindReason.isEmpty() && read->labels.isEmpty() && read->lines.isEmpty()) << c.json;
    }

    // In order: a kind in the spelling of the enumerator, where the JSON form is scanned_document;
    // no kind; no path; a page count that is not whole; and a currency that is not text.
    const char *refused[] = {
        R"({"path": "/a", "kind": "scannedDocument"})",
        R"({"path": "/a"})",
        R"({"kind": "photo"})",
        R"({"path": "/a", "kind": "photo", "pages": 1.5})",
        R"({"path": "/a", "kind": "photo", "total": "12.5", "currency": 3})",
    };
    for (const char *text : refused)
        EXPECT_FALSE(json::decode<ImageRecord>(text).hasValue()) << text;

    const auto comma = json::decode<ImageRecord>(R"({"path": "/a", "kind": "receipt", "total": "12,50"})");
    ASSERT_FALSE(comma.hasValue());
    // The error names the record's own key, total, and not the amount key that a Money object has
    // in JSON.
    EXPECT_EQ(comma.error().path, QStringLiteral("total"));
    EXPECT_EQ(comma.error().message, QStringLiteral("12,50 is not an amount written plainly"));
}

TEST(ImageRecord, ExpensesAndNames)
{
    const Money some(*Decimal::read(u"5"), QStringLiteral("EUR"));
    struct Case {
        ImageRecord::Kind kind;
        bool hasTotal;
        bool duplicate;
        bool expense;
    };
    // An expense needs all three: the kind receipt or invoice, a total, and no other picture that
    // it duplicates. A screenshot with a total fails on the first, an invoice marked as a
    // duplicate on the last.
    const Case cases[] = {
        { ImageRecord::Kind::receipt, true, false, true },
        { ImageRecord::Kind::invoice, true, false, true },
        { ImageRecord::Kind::receipt, false, false, false },
        { ImageRecord::Kind::invoice, true, true, false },
        { ImageRecord::Kind::screenshot, true, false, false },
        { ImageRecord::Kind::scannedDocument, true, false, false },
    };
    for (const Case &c : cases) {
        ImageRecord r;
        r.kind = c.kind;
        if (c.hasTotal)
            r.total = some;
        if (c.duplicate)
            r.duplicateOf = QStringLiteral("/b.jpg");
        EXPECT_EQ(r.isExpense(), c.expense) << qPrintable(toString(c.kind)) << c.hasTotal << c.duplicate;
    }
    // The name is the last part of the path, with its space and its extension kept.
    EXPECT_EQ(fullReceipt().name(), QStringLiteral("cafe lisboa.jpg"));
    EXPECT_EQ(fromString<ImageRecord::Kind>(u"scanned_document"), ImageRecord::Kind::scannedDocument);
    // Names of kinds are matched with their case, so a capital letter makes the text unknown.
    EXPECT_FALSE(fromString<ImageRecord::Kind>(u"Receipt").has_value());
    EXPECT_EQ(ImageRecord::categories().size(), 6);

    ImageRecord other = fullReceipt();
    // The same total as in fullReceipt(), written with another number of places and in capitals.
    other.total = Money(*Decimal::read(u"12.40"), QStringLiteral("EUR"));
    EXPECT_EQ(other, fullReceipt());
    // Equal records must hash alike, or a QSet or QHash would miss one of them. A hash over the
    // written digits would tell 12.4 from 12.40.
    EXPECT_EQ(qHash(other), qHash(fullReceipt()));
}

TEST(DataTable, TextAndJson)
{
    DataTable table;
    table.title = QStringLiteral("Expenses");
    table.columns = { { "Day", false }, { "Amount", true } };
    // The second row has one cell for two columns; its text line simply ends there, with no
    // separator after it.
    table.rows = { { "3 Oct", "12.40" }, { "4 Oct" } };
    table.total = QStringList { "Total", "12.40" };
    table.note = QStringLiteral("One receipt had no total.");
    EXPECT_EQ(table.text(),
              QStringLiteral(
                  "Expenses\nDay | Amount\n3 Oct | 12.40\n4 Oct\nTotal | 12.40\nOne receipt had no total."));
    orvane::testing::expectGoldenForm(table, expenseGolden, "data-table.json");

    // An empty title still takes its line, hence the line break at the start of the text. An
    // absent total and an empty note add no line, so nothing follows the column names.
    const DataTable bare { {}, { { "A", false }, { "B", true } }, {}, std::nullopt, {} };
    EXPECT_EQ(bare.text(), QStringLiteral("\nA | B"));
    const QByteArray bareJson = *json::encode(bare);
    // An absent total leaves its key out of the JSON instead of writing null.
    EXPECT_FALSE(bareJson.contains("\"total\"")) << bareJson.constData();

    // The first text has no note, the second a column with nothing but its name, the third a
    // number where a cell must be text. An empty note therefore still has to be written.
    const char *refused[] = { R"({"title": "", "columns": [], "rows": []})",
                              R"({"title": "", "columns": [{"name": "A"}], "rows": [], "note": ""})",
                              R"({"title": "", "columns": [], "rows": [[1]], "note": ""})" };
    for (const char *text : refused)
        EXPECT_FALSE(json::decode<DataTable>(text).hasValue()) << text;
    // The order is part of the check: a list compares element by element.
    EXPECT_EQ(allCases<ReceiptGrouping>(),
              (QList<ReceiptGrouping> { ReceiptGrouping::category, ReceiptGrouping::supplier,
                                        ReceiptGrouping::month }));
    EXPECT_EQ(fromString<ReceiptGrouping>(u"supplier"), ReceiptGrouping::supplier);
}

} // namespace
