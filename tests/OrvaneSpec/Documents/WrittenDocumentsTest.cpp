// Document outlines and written documents: the format a request asks for, file endings, the size of an
// outline in characters, the generic forms steps hand on, and the readers of what earlier steps left.
#include "OrvaneSpec/Documents/WrittenDocuments.h"

#include "OrvaneSpec/Agent/Records.h"
#include "OrvaneSpec/Json/Coding.h"
#include "OrvaneSpec/Json/GenericForm.h"
#include "tests/Support/GoldenForm.h"

#include <gtest/gtest.h>

using namespace orvane;

namespace {

// The macro has to expand to a string literal, since QStringLiteral builds its data at compile
// time. Both golden comparisons below look in this folder.
const QString documentsGolden = QStringLiteral(ORVANE_GOLDEN_DIR);

// This table goes into the golden outline and into the lists expected of latestTables, so changing
// one cell here also changes what document-outline.json must hold.
DataTable smallTable()
{
    return DataTable { QStringLiteral("Totals"),
                       { { "A", false }, { "B", true } },
                       { { "1", "2" } },
                       QStringList { "3", "4" },
                       QStringLiteral("note") };
}

// The total stays empty, which the check for an absent "total" key relies on. The 3 pages and
// 48213 bytes are repeated as plain numbers in the JSON test and have to change together with it.
WrittenDocument report()
{
    return WrittenDocument { QStringLiteral("/Users/ana/Documents/Expenses.pdf"),
                             DocumentFormat::pdf,
                             QStringLiteral("Expenses"),
                             QStringLiteral("expense report"),
                             3,
                             48213,
                             QStringLiteral(
                                 "9f86d081884c7d659a2feaa0c55ad015a3bf4f1b2b0b822cd15d6c15b0f00a08"),
                             std::nullopt };
}

TEST(DocumentFormat, NamedByTheRequest)
{
    // The answer depends on how the word is used, not on its presence: "save it as a pdf" names a
    // format, while "summarize this pdf" and "make one from the pdf" speak of a source and give
    // none. Where two formats occur, as in "read the pdf and make a word document", the one to be
    // made is the answer. The plural "pdfs" gives none although "word documents" gives word, and
    // "wordy" does not count as word.
    const std::pair<const char *, std::optional<DocumentFormat>> cases[] = {
        { "save it as a pdf", DocumentFormat::pdf },
        { "turn the notes into a PDF", DocumentFormat::pdf },
        { "export to pdf please", DocumentFormat::pdf },
        { "summarize this pdf", std::nullopt },
        { "make one from the pdf", std::nullopt },
        { "turn these into pdfs", std::nullopt },
        { "open the word documents", DocumentFormat::word },
        { "put this in word", DocumentFormat::word },
        { "read the pdf and make a word document", DocumentFormat::word },
        { "a docx please", DocumentFormat::word },
        { "keep it as rich text", DocumentFormat::rtf },
        { "the notes in Markdown", DocumentFormat::markdown },
        { "what is in this spreadsheet", std::nullopt },
        { "put the receipts in a spreadsheet", DocumentFormat::spreadsheet },
        { "build an Excel file", DocumentFormat::spreadsheet },
        { "", std::nullopt },
        { "a wordy document", std::nullopt },
    };
    // The request is streamed into the failure message because the whole table shares one
    // assertion, whose position alone would not tell which row failed.
    for (const auto &[request, format] : cases)
        EXPECT_EQ(documentFormat::named(QString::fromUtf8(request)), format) << request;
}

TEST(DocumentFormat, EndingsAndNames)
{
    // Case does not matter but the ending must match in full: "doc" is not taken for "docx".
    // "word" is refused although toString gives that very text, because the file ending and the
    // stored name are separate vocabularies. The JSON test below holds the other side, where
    // "word" is read and "docx" refused.
    const std::pair<const char *, std::optional<DocumentFormat>> cases[] = {
        { "docx", DocumentFormat::word },
        { "DOCX", DocumentFormat::word },
        { "md", DocumentFormat::markdown },
        { "Markdown", DocumentFormat::markdown },
        { "xlsx", DocumentFormat::spreadsheet },
        { "pdf", DocumentFormat::pdf },
        { "doc", std::nullopt },
        { "txt", std::nullopt },
        { "word", std::nullopt },
    };
    for (const auto &[ending, format] : cases)
        EXPECT_EQ(documentFormat::fromEnding(QString::fromLatin1(ending)), format) << ending;
    // Walks the enum itself, so a format added later is covered too. Reading an ending back to its
    // own format also means that two formats cannot share one.
    for (DocumentFormat format : allCases<DocumentFormat>())
        EXPECT_EQ(documentFormat::fromEnding(documentFormat::ending(format)), format);
    EXPECT_EQ(documentFormat::shown(DocumentFormat::word), QStringLiteral("a Word document"));
    EXPECT_EQ(toString(DocumentFormat::word), QStringLiteral("word"));
    // List equality fixes the order as well as the members. The outer parentheses keep the comma
    // inside the braces from splitting the macro's arguments.
    EXPECT_EQ(allCases<DocumentLook>(), (QList<DocumentLook> { DocumentLook::clean, DocumentLook::classic }));
}

TEST(DocumentOutline, CharactersAreUserPerceived)
{
    using Block = DocumentOutline::Block;
    const DocumentOutline simple {
        QStringLiteral("T"), QString(), { Block::paragraph("Hi"), Block::bullets({ "a", "b" }) }, {}
    };
    // The letters alone come to 5: T, Hi, a and b. The emoji outline below shows that title and
    // subtitle add nothing beyond their own text, so the other 4 come from the two blocks, which
    // count for more than the letters in them.
    EXPECT_EQ(simple.characters(), 9);

    const DataTable table { QStringLiteral("not counted"),
                            { { "A", false }, { "B", true } },
                            { { "1", "2" } },
                            QStringList { "3", "4" },
                            QStringLiteral("not counted") };
    // The six cells A, B, 1, 2, 3 and 4 give 6, and the table's own overhead gives the rest of the
    // 15. Title and note are 11 characters each, so counting either would already pass the
    // expected figure: 6 + 11 = 17.
    EXPECT_EQ((DocumentOutline { {}, {}, { Block::tableOf(table) }, {} }.characters()), 15);
    // A table with no columns and no rows still counts 1, so even an empty block adds to the size.
    EXPECT_EQ((DocumentOutline { {}, {}, { Block::tableOf(DataTable {}) }, {} }.characters()), 1);

    // A thumbs-up with a skin-tone modifier and a flag are one character each.
    const DocumentOutline emoji {
        QStringLiteral("\U0001F44D\U0001F3FD"), QStringLiteral("\U0001F1F5\U0001F1F9"), {}, {}
    };
    // Each of the two is a pair of code points and takes four UTF-16 units, so QString::size would
    // give 8 here.
    EXPECT_EQ(emoji.characters(), 2);

    const DocumentOutline mixed {
        {}, {}, { Block::note("x"), Block::tableOf(table), Block::heading("y") }, {}
    };
    EXPECT_EQ(mixed.tables(), QList<DataTable> { table });
}

TEST(DocumentOutline, JsonAndGenericForms)
{
    using Block = DocumentOutline::Block;
    const DocumentOutline outline { QStringLiteral("Expenses"),
                                    QStringLiteral("October 2026"),
                                    { Block::heading("Summary"), Block::paragraph("Three receipts."),
                                      Block::bullets({ "Cafe", "Taxi" }), Block::tableOf(smallTable()),
                                      Block::note("Amounts in euros.") },
                                    QStringLiteral("expense report") };
    // Heading, paragraph, bullets, table and note occur in the outline, so the golden file fixes
    // the written form of these five kinds.
    orvane::testing::expectGoldenForm(outline, documentsGolden, "document-outline.json");
    EXPECT_EQ(DocumentOutline::fromRecord(outline.record()), outline);
    EXPECT_FALSE(DocumentOutline::fromRecord(JSONValue(QStringLiteral("outline"))).has_value());
    // One block of the unknown kind "quote" refuses the whole outline; it is not dropped with the
    // rest kept.
    EXPECT_FALSE(json::decode<DocumentOutline>(R"({"title": "", "subtitle": "", "blocks": [{"kind": "quote",
                  "text": "", "items": []}], "kind": ""})")
                     .hasValue());

    orvane::testing::expectGoldenForm(report(), documentsGolden, "written-document.json");
    const JSONValue record = report().record();
    // Stops the test on failure, because the lambda below dereferences this pointer.
    ASSERT_NE(record.asObject(), nullptr);
    // An empty total is left out of the record, not written as null.
    EXPECT_FALSE(record.member(QStringLiteral("total")).has_value());
    EXPECT_EQ(record.member(QStringLiteral("pages")), JSONValue(3));
    EXPECT_EQ(record.member(QStringLiteral("bytes")), JSONValue(48213));
    EXPECT_EQ(WrittenDocument::fromRecord(record), report());

    // Starts from a fresh copy of the good record and sets one key, so each check below differs
    // from a readable record in a single value.
    const auto with = [&](const char *key, JSONValue value) {
        JSONValue::Object object = *record.asObject();
        object[QString::fromLatin1(key)] = std::move(value);
        return WrittenDocument::fromRecord(JSONValue(object));
    };
    EXPECT_FALSE(with("format", JSONValue("docx")).has_value());
    EXPECT_EQ(with("format", JSONValue("word"))->format, DocumentFormat::word);
    // Whole numbers are judged by value: 3.0 reads as 3 pages, while 2.5 refuses the record and is
    // not rounded.
    EXPECT_FALSE(with("pages", JSONValue(2.5)).has_value());
    EXPECT_EQ(with("pages", JSONValue(3.0))->pages, 3);
    EXPECT_FALSE(with("bytes", JSONValue("48213")).has_value());
    EXPECT_EQ(with("total", JSONValue("EUR 52.10"))->total, QStringLiteral("EUR 52.10"));
    // The checksum is required, so a null in its place refuses the record, while a missing total
    // did not.
    EXPECT_FALSE(with("sha256", JSONValue()).has_value());
}

EarlierResult resultOf(std::initializer_list<Records> groups)
{
    EarlierResult result;
    result.producer = QStringLiteral("tool");
    result.records = groups;
    return result;
}

// Goes through the generic form, so the readers under test have to decode it as they would a value
// handed on by an earlier step.
JSONValue reading(const char *path, const char *merchant)
{
    ImageRecord r;
    r.path = QString::fromLatin1(path);
    r.kind = ImageRecord::Kind::receipt;
    r.merchant = QString::fromLatin1(merchant);
    return json::toGeneric(r);
}

// Path and merchant are joined so that a mismatch shows which reading came through and in which
// version. Without a merchant the text ends in "=".
QStringList merchants(const QList<ImageRecord> &records)
{
    QStringList found;
    for (const ImageRecord &r : records)
        found.append(r.path + u'=' + r.merchant.value_or(QString()));
    return found;
}

TEST(EarlierDocuments, ImageReadingsLaterGroupsWin)
{
    const QList<EarlierResult> distinct {
        resultOf({ Records { "images", { reading("/a1", "A1"), reading("/a2", "A2") } } }),
        resultOf({ Records { "table", {} },
                   Records { "images", { reading("/b1", "B1"), JSONValue(1), reading("/b2", "B2") } } }),
    };
    // The order is that of a walk from the last group back, a1 before a2 within a group, with the
    // whole list then reversed: b1, b2, a1, a2 becomes a2, a1, b2, b1. The number 1 and the
    // "table" group leave no trace.
    EXPECT_EQ(merchants(earlierDocuments::imageRecords(distinct)),
              (QStringList { "/a2=A2", "/a1=A1", "/b2=B2", "/b1=B1" }));

    const QList<EarlierResult> repeated {
        resultOf({ Records { "images", { reading("/r", "early"), reading("/s", "S") } } }),
        resultOf({ Records { "Images", { reading("/r", "other kind") } } }),
        resultOf({ Records { "images", { reading("/r", "late") } } }),
    };
    // "/r" appears once, with the merchant of the last group and in that group's place after "/s";
    // the early version is dropped, not updated where it stood.
    EXPECT_EQ(merchants(earlierDocuments::imageRecords(repeated)), (QStringList { "/s=S", "/r=late" }));
    EXPECT_TRUE(earlierDocuments::imageRecords({}).isEmpty());
}

TEST(EarlierDocuments, TablesOfTheLastGroupAndEveryDocument)
{
    const JSONValue good = json::toGeneric(smallTable());
    DataTable second = smallTable();
    second.title = QStringLiteral("Second");
    const QList<EarlierResult> lastUnreadable {
        resultOf({ Records { "table", { good } } }),
        resultOf({ Records { "table", { JSONValue("not a table") } } }),
    };
    // The last "table" group decides even when nothing in it can be read, so there is no falling
    // back to the good table before it.
    EXPECT_TRUE(earlierDocuments::latestTables(lastUnreadable).isEmpty());
    const QList<EarlierResult> lastGood {
        resultOf({ Records { "table", { good } } }),
        resultOf({ Records { "table", { JSONValue(3), json::toGeneric(second), good } } }),
    };
    // Inside the chosen group the unreadable 3 is skipped and the tables keep their order.
    EXPECT_EQ(earlierDocuments::latestTables(lastGood), (QList<DataTable> { second, smallTable() }));
    EXPECT_TRUE(earlierDocuments::latestTables({}).isEmpty());

    WrittenDocument other = report();
    other.path = QStringLiteral("/other.md");
    other.format = DocumentFormat::markdown;
    const QList<EarlierResult> documents {
        resultOf({ Records { "document", { report().record(), JSONValue() } } }),
        resultOf(
            { Records { "documents", { report().record() } }, Records { "document", { other.record() } } }),
    };
    // Unlike the tables, documents are gathered from both results, oldest first. The null is
    // skipped, and the report under the kind "documents" adds no second entry.
    EXPECT_EQ(earlierDocuments::writtenDocuments(documents), (QList<WrittenDocument> { report(), other }));
}

} // namespace
