// Mail cards: the two unions' reading (one case key among others), optional fields missing or null,
// unknown marks, equality, and every record's JSON form.
#include "OrvaneSpec/PersonalData/MailCard.h"

#include "OrvaneSpec/Json/Coding.h"
#include "tests/Support/GoldenForm.h"

#include <QTimeZone>

#include <gtest/gtest.h>

using namespace orvane;

namespace {

// QStringLiteral needs a string literal, so the build has to define the macro with its quotes.
const QString mailGolden = QStringLiteral(ORVANE_GOLDEN_DIR);

// The seconds and the 250 milliseconds are there so that a date form that drops them shows up in
// the golden files.
QDateTime mailDate(int day, int hour)
{
    return QDateTime(QDate(2026, 10, day), QTime(hour, 30, 15, 250), QTimeZone::utc());
}

// The drafts differ only in their place, so any difference between two cards comes from the place
// or from the case around them. One recipient has an empty name, to cover an address that stands
// alone.
MailCard::Draft draft(MailCard::Place place)
{
    return MailCard::Draft { { { "Ana Lima", "ana@example.com" } },
                             { { "", "team@example.com" } },
                             QStringLiteral("Expenses for October"),
                             QStringLiteral("Hi Ana,\nthe receipts are attached."),
                             { { "receipts.pdf", 48213 } },
                             QStringLiteral("Ana's mail of 3 October"),
                             std::move(place) };
}

// The count is 5 although two messages are listed: it is a value of its own and not the length of
// the list. The second message leaves its texts and lists empty and is marked as bulk.
MailCard::Thread thread()
{
    MailCard::Message message { { "Ana Lima", "ana@example.com" },
                                { { "Me", "me@example.com" } },
                                mailDate(3, 9),
                                QStringLiteral("Could you send the receipts?"),
                                { "Could you send the receipts?" },
                                { "list.xlsx" },
                                false };
    MailCard::Message bulk { { "", "news@example.com" }, {}, mailDate(4, 7), {}, {}, {}, true };
    return MailCard::Thread { QStringLiteral("Receipts"), { message, bulk }, 5 };
}

// Fills both optional fields, the mark and the modified date; OptionalsAndMarks clears them again.
MailCard::Note note()
{
    return MailCard::Note { QStringLiteral("Packing"),
                            QStringLiteral("Trips"),
                            { "Packing", "Passport", "Charger" },
                            1,
                            MailCard::Note::Mark::added,
                            true,
                            mailDate(5, 18) };
}

TEST(MailCard, EveryFormAgainstItsGoldenFile)
{
    using orvane::testing::expectGoldenForm;
    // The second thread has no messages, so the file also fixes the form of an empty list.
    expectGoldenForm(MailCard { MailCard::Threads { { thread(), MailCard::Thread { "Empty", {}, 0 } } } },
                     mailGolden, "mail-threads.json");
    expectGoldenForm(MailCard { MailCard::OneThread { thread() } }, mailGolden, "mail-thread.json");
    expectGoldenForm(MailCard { MailCard::Drafted { draft({ MailCard::Place::Drafts {} }) } }, mailGolden,
                     "mail-draft.json");
    expectGoldenForm(MailCard { MailCard::Drafted { draft({ MailCard::Place::File { "Expenses.eml" } }) } },
                     mailGolden, "mail-draft-file.json");
    expectGoldenForm(MailCard { MailCard::Sent { draft({ MailCard::Place::Sent { mailDate(6, 10) } }) } },
                     mailGolden, "mail-sent.json");
    expectGoldenForm(MailCard { MailCard::OneNote { note() } }, mailGolden, "mail-note.json");
}

TEST(MailCard, UnionsNeedExactlyOneCaseKey)
{
    const QString invalid = QStringLiteral("Invalid number of keys found, expected one.");
    const QByteArray noteJson = *json::encode(MailCard { MailCard::OneNote { note() } });
    const QByteArray threadJson = *json::encode(MailCard { MailCard::OneThread { thread() } });
    const QJsonObject noteObject = QJsonDocument::fromJson(noteJson).object();
    QJsonObject both = QJsonDocument::fromJson(threadJson).object();
    // Now the object holds two valid cases, "thread" and "note". Each would read alone, so the
    // failure can only come from there being two.
    both.insert(QStringLiteral("note"), noteObject.value(QStringLiteral("note")));

    const auto twoCases = json::fromJson<MailCard>(both);
    ASSERT_FALSE(twoCases.hasValue());
    EXPECT_EQ(twoCases.error().message, invalid);
    // An unknown key does not count as a case, so the object with "other" fails in the same way as
    // the empty one.
    for (const char *text : { "{}", R"({"other": {"_0": []}})" }) {
        const auto none = json::decode<MailCard>(text);
        ASSERT_FALSE(none.hasValue()) << text;
        EXPECT_EQ(none.error().message, invalid) << text;
    }

    QJsonObject extra
        = QJsonDocument::fromJson(*json::encode(MailCard { MailCard::Drafted { draft({}) } })).object();
    // A key that names no case is ignored as long as exactly one case key is present, so the card
    // still reads and equals the one written.
    extra.insert(QStringLiteral("summary"), 3);
    const auto withExtra = json::fromJson<MailCard>(extra);
    ASSERT_TRUE(withExtra.hasValue()) << qPrintable(withExtra.error().sentence());
    EXPECT_EQ(*withExtra, (MailCard { MailCard::Drafted { draft({}) } }));

    // Unknown keys are ignored beside the case ("note") and inside its value ("why", "_1").
    // Refused are two cases at once, a file without its "_0", an array where an object is due, and
    // text that is not a date.
    const std::pair<const char *, std::optional<MailCard::Place>> places[] = {
        { R"({"drafts": {"why": 1}})", MailCard::Place { MailCard::Place::Drafts {} } },
        { R"({"file": {"_0": "a.eml", "_1": 2}, "note": 1})",
          MailCard::Place { MailCard::Place::File { "a.eml" } } },
        { R"({"drafts": {}, "file": {"_0": "a.eml"}})", std::nullopt },
        { R"({"file": {}})", std::nullopt },
        { R"({"drafts": []})", std::nullopt },
        { R"({"sent": {"_0": "yesterday"}})", std::nullopt },
    };
    for (const auto &[text, place] : places) {
        const auto read = json::decode<MailCard::Place>(text);
        EXPECT_EQ(read.hasValue(), place.has_value()) << text;
        // Both must hold a value before they are compared; a mismatch between them has already
        // been reported above.
        if (read && place) {
            EXPECT_EQ(*read, *place) << text;
        }
    }
}

TEST(MailCard, OptionalsAndMarks)
{
    MailCard::Draft plain = draft({});
    // An empty optional is left out of the JSON rather than written as null.
    plain.inReplyTo.reset();
    const QByteArray written = *json::encode(MailCard { MailCard::Drafted { plain } });
    EXPECT_FALSE(written.contains("inReplyTo"));

    // toObject returns copies, so a change to the innermost object does not reach the outer ones.
    // Each level is therefore put back into the one around it, from the inside out.
    QJsonObject object = QJsonDocument::fromJson(written).object();
    QJsonObject inner = object[QStringLiteral("draft")].toObject();
    QJsonObject value = inner[QStringLiteral("_0")].toObject();
    value.insert(QStringLiteral("inReplyTo"), QJsonValue::Null);
    inner.insert(QStringLiteral("_0"), value);
    object.insert(QStringLiteral("draft"), inner);
    // A null reads the same as a missing key, so the card equals the one whose field was reset.
    EXPECT_EQ(*json::fromJson<MailCard>(object), (MailCard { MailCard::Drafted { plain } }));

    MailCard::Note bare = note();
    bare.mark.reset();
    bare.modified.reset();
    const QByteArray noteText = *json::encode(bare);
    EXPECT_FALSE(noteText.contains("\"mark\"") || noteText.contains("\"modified\"")) << noteText.constData();

    // Each text has a single fault: a mark that does not exist, a string in place of a boolean,
    // and a missing "added" count. An unknown mark is refused and not read as no mark.
    const char *refused[] = {
        R"({"title": "", "folder": "", "lines": [], "added": 0, "mark": "changed", "isShared": false})",
        R"({"title": "", "folder": "", "lines": [], "added": 0, "isShared": "no"})",
        R"({"title": "", "folder": "", "lines": [], "isShared": false})",
    };
    for (const char *text : refused)
        EXPECT_FALSE(json::decode<MailCard::Note>(text).hasValue()) << text;
    // The same note with null for both optional fields reads, and both come out empty.
    const auto nullMark = json::decode<MailCard::Note>(
        R"({"title": "", "folder": "", "lines": [], "added": 0, "mark": null, "isShared": false, "modified": null})");
    ASSERT_TRUE(nullMark.hasValue());
    EXPECT_FALSE(nullMark->mark.has_value() || nullMark->modified.has_value());

    // The failure names where inside the card it lies.
    const auto deep = json::decode<MailCard>(R"({"thread": {"_0": {"subject": "", "count": 1, "messages": [
        {"from": {"name": "", "address": ""}, "to": [], "date": "now", "excerpt": "", "asks": [],
         "attachments": [], "isBulk": false}]}}})");
    ASSERT_FALSE(deep.hasValue());
    // The message is complete except for its date, "now". The path names the case key, its "_0"
    // value, the index in the list and the key.
    EXPECT_EQ(deep.error().path, QStringLiteral("thread._0.messages[0].date"));
}

TEST(MailCard, EqualityByCaseAndEveryField)
{
    const MailCard drafted { MailCard::Drafted { draft({}) } };
    const MailCard sent { MailCard::Sent { draft({}) } };
    // Both cards hold the same draft, so the case is the only thing that separates them, in the
    // comparison and in the hash.
    EXPECT_NE(drafted, sent);
    EXPECT_NE(qHash(drafted), qHash(sent));
    MailCard::Thread other = thread();
    other.count = 6;
    EXPECT_NE(other, thread());
    // Two cards built separately but equal must hash alike, or a QHash or QSet would not find one
    // by the other.
    EXPECT_EQ(qHash(MailCard { MailCard::OneThread { thread() } }),
              qHash(MailCard { MailCard::OneThread { thread() } }));
}

} // namespace
