/*
 * Checks the records that describe a run: its receipt, approval request, attached text, undo
 * errors, the context handed to the next turn, follow-up questions, reply offers, connections and
 * compilations. Many cases build a value, write it to JSON and compare what is read back; others
 * remove keys first, to show which ones have a default and which are required. The rest pin the
 * exact sentences a person sees. The helpers make new ids on each call, so a value has to be kept
 * in a variable before it can be compared with its own round trip.
 */
#include "OrvaneSpec/Agent/ApprovalRequest.h"
#include "OrvaneSpec/Agent/Compilation.h"
#include "OrvaneSpec/Agent/Receipt.h"
#include "OrvaneSpec/Json/Coding.h"

#include <gtest/gtest.h>

using namespace orvane;

namespace {

Change runRecordsChange(const char *path)
{
    Change change;
    change.id = QUuid::createUuid();
    change.kind = Change::Kind::trashed;
    change.path = QString::fromUtf8(path);
    change.summary = QStringLiteral("Moved to the Trash");
    return change;
}

// Text that cannot be parsed, or that holds no object, gives an empty object, so the caller's
// check fails on missing keys.
QJsonObject runRecordsObject(const QByteArray &text)
{
    return json::readDocument(text).valueOr(QJsonValue()).toObject();
}

// A failed read returns a default T after reporting the error, which lets the caller's comparison
// run as well.
template <typename T> T runRecordsRoundTrip(const T &value)
{
    const auto text = json::encode(value);
    EXPECT_TRUE(text) << qPrintable(text.error().sentence());
    const auto back = json::decode<T>(*text);
    EXPECT_TRUE(back) << qPrintable(back.error().sentence());
    return back.valueOr(T {});
}

// Gives every optional a value, so a round trip covers the keys that a bare context leaves out.
// The values are matched by position, so a member inserted in TurnContext shifts those after it.
// Two calls never give equal contexts, since the ids are new.
TurnContext fullContext()
{
    FollowUp followUp { "Which Acme?",
                        "email Acme",
                        { FollowUp::Join { "who", " to ", { "to" }, QStringLiteral("Acme") } },
                        FollowUp::Option::fromCandidates({ "Acme Ltd, Berlin" }, "Acme") };
    return TurnContext { "email Acme",
                         QStringLiteral("mail"),
                         followUp,
                         { "/home/a/x.pdf" },
                         { "Mail" },
                         QStringLiteral("Acme"),
                         QStringLiteral("frame"),
                         QUuid::createUuid(),
                         true,
                         ReplyOffer::connect(Connection::mail),
                         { "P1" },
                         QStringLiteral("Two files were left out."),
                         QUuid::createUuid() };
}

} // namespace

TEST(Receipt, RestorableDefaultsInTheConstructorAndOnReading)
{
    const QList<Change> changes { runRecordsChange("/a"), runRecordsChange("/b") };
    const QSet<QUuid> both { changes[0].id, changes[1].id };
    // Without an explicit set, undoable decides: true makes all changes restorable, false makes
    // none.
    EXPECT_EQ(
        Receipt(Outcome::completed, "Done.", changes, true, std::nullopt, 1, 0, {}, 5, 0, {}, std::nullopt)
            .restorable,
        both);
    EXPECT_TRUE(
        Receipt(Outcome::completed, "Done.", changes, false, std::nullopt, 1, 0, {}, 5, 0, {}, std::nullopt)
            .restorable.isEmpty());
    // Given, it is kept even when it names fewer changes.
    EXPECT_EQ(Receipt(Outcome::completed, "", changes, true, QSet<QUuid> { changes[1].id }, 1, 0, {}, 5, 0,
                      {}, std::nullopt)
                  .restorable,
              QSet<QUuid> { changes[1].id });

    // The receipt is built with an explicit empty set, and then the key is removed. When undoable
    // is true, both ids can therefore come only from the default applied on reading, not from the
    // stored data. A missing sources key reads as an empty list.
    for (const bool undoable : { true, false }) {
        Receipt receipt(Outcome::completed, "Done.", changes, undoable, QSet<QUuid> {}, 2, 1, { 10, 20 }, 300,
                        1, {}, std::nullopt);
        QJsonObject object = json::toJson(receipt)->toObject();
        object.remove(QStringLiteral("restorable"));
        object.remove(QStringLiteral("sources"));
        const auto read = json::fromJson<Receipt>(object);
        ASSERT_TRUE(read) << qPrintable(read.error().sentence());
        EXPECT_EQ(read->restorable, undoable ? both : QSet<QUuid> {});
        EXPECT_TRUE(read->sources.isEmpty());
    }
}

TEST(RunRecords, JsonKeysAndRoundTrips)
{
    Receipt bare(Outcome::answered, "It is 4 GB.", {}, false, std::nullopt, 0, 1, { 3, 4 }, 12, 0, {},
                 std::nullopt);
    // Absent and empty are written differently: the missing context has no key, while empty
    // restorable and sources are still written as empty arrays.
    const QJsonObject bareObject = json::toJson(bare)->toObject();
    EXPECT_FALSE(bareObject.contains("context"));
    EXPECT_EQ(bareObject.value("restorable"), QJsonArray());
    EXPECT_EQ(bareObject.value("sources"), QJsonArray());
    EXPECT_EQ(bareObject.value("outcome"), "answered");

    Receipt full(Outcome::partial, "Moved two.", { runRecordsChange("/a"), runRecordsChange("/b") }, true,
                 std::nullopt, 3, 2, { 100, 40 }, 1500, 2,
                 { SourceLink { "Weather", "https://example.org/w", "example.org" } }, fullContext());
    EXPECT_EQ(runRecordsRoundTrip(full), full);
    EXPECT_EQ(runRecordsRoundTrip(bare), bare);

    const PlanStep step { 2, "move_files", "files", "Move 3 files to Archive", RiskTier::reversibleWrite };
    EXPECT_EQ(runRecordsRoundTrip(step), step);
    // The tier is stored as a number, not by name, so renumbering RiskTier would change the
    // meaning of stored steps.
    EXPECT_EQ(json::toJson(step)->toObject().value("tier"), 1);
    EXPECT_FALSE(json::decode<PlanStep>(R"({"index":1,"tool":"t","domain":"d","sentence":"s"})"));

    const AttachedText attached { "some words", std::nullopt };
    EXPECT_EQ(runRecordsObject(*json::encode(attached)).keys(), QStringList { "text" });
    EXPECT_EQ(runRecordsRoundTrip(AttachedText { "w", QStringLiteral("Safari") }),
              (AttachedText { "w", QStringLiteral("Safari") }));

    ApprovalRequest request;
    request.id = QUuid::createUuid();
    request.title = QStringLiteral("Move 3 files?");
    request.confirmLabel = QStringLiteral("Move");
    // Payload and step are unset and leave no key behind. A missing outbound key is accepted on
    // reading and gives an empty list, so the request still compares equal.
    QJsonObject requestObject = json::toJson(request)->toObject();
    EXPECT_FALSE(requestObject.contains("payload"));
    EXPECT_FALSE(requestObject.contains("step"));
    requestObject.remove("outbound");
    const auto readRequest = json::fromJson<ApprovalRequest>(requestObject);
    ASSERT_TRUE(readRequest);
    EXPECT_TRUE(readRequest->outbound.isEmpty());
    EXPECT_EQ(*readRequest, request);
}

TEST(RunRecords, AttachedTextSourcePhrase)
{
    EXPECT_EQ((AttachedText { "x", QStringLiteral("Safari") }).sourcePhrase(), "the text selected in Safari");
    EXPECT_EQ((AttachedText { "x", std::nullopt }).sourcePhrase(), "the text selected in another app");
}

TEST(UndoError, Sentences)
{
    const QString emptied = UndoError::trashEmptied();
    const QList<Change> three { runRecordsChange("/a"), runRecordsChange("/b"), runRecordsChange("/c") };
    using R = UndoError::Reason;
    // Failures are counted with repeats but quoted without them: "A.", "A.", "B." gives 3 changes
    // and the text "A. B.". One item or change takes the singular. When the emptied Trash is the
    // only failure and nothing was restored, its sentence replaces even that of runStillActive.
    // With noRecord, given failures take the place of the standard sentence. With runStillActive,
    // an ordinary failure such as "A." is not shown.
    const struct {
        R reason;
        QList<Change> restored;
        QStringList failures;
        QString sentence;
    } cases[] = {
        { R::incomplete,
          three,
          { "A.", "A.", "B." },
          "Put back 3 items. 3 changes could not be put back: A. B." },
        { R::incomplete, {}, {}, "Nothing was put back. 0 changes could not be put back." },
        { R::incomplete, three.mid(0, 1), { "A." }, "Put back 1 item. 1 change could not be put back: A." },
        { R::runStillActive, {}, { emptied, emptied }, emptied },
        { R::noRecord, {}, { emptied, emptied }, emptied },
        { R::incomplete,
          three.mid(0, 1),
          { emptied },
          "Put back 1 item. 1 change could not be put back: " + emptied },
        { R::noRecord,
          {},
          {},
          "Orvane has no record of what that request changed, so nothing was put back." },
        { R::noRecord, {}, { "A.", "B.", "A." }, "A. B." },
        { R::runStillActive,
          three,
          { "A." },
          "Orvane is still working on this request. Stop it, then undo." },
    };
    for (const auto &c : cases)
        EXPECT_EQ((UndoError { c.reason, c.restored, c.failures }).errorDescription(), c.sentence)
            << qPrintable(c.sentence);
}

TEST(TurnContext, LenientReadingAndKeys)
{
    TurnContext bare;
    bare.request = QStringLiteral("tidy my desktop");
    bare.run = QUuid::createUuid();
    // A bare context still writes its lists and the canUndo flag; only unset optionals are left
    // out. Sorting keeps the comparison independent of key order.
    QStringList keys = json::toJson(bare)->toObject().keys();
    keys.sort();
    EXPECT_EQ(keys, (QStringList { "apps", "canUndo", "files", "photos", "request", "run" }));

    const QString run = bare.run.toString(QUuid::WithoutBraces).toUpper();
    // Only request and run are needed. Missing lists become empty, a missing flag becomes false,
    // and the unknown key extra is ignored. Leniency ends there: leaving out run, or giving
    // request as a number, makes reading fail.
    const auto minimal = json::decode<TurnContext>(
        QStringLiteral(R"({"request":"tidy my desktop","run":"%1","extra":1})").arg(run).toUtf8());
    ASSERT_TRUE(minimal) << qPrintable(minimal.error().sentence());
    EXPECT_EQ(*minimal, bare);
    EXPECT_FALSE(json::decode<TurnContext>(R"({"request":"tidy my desktop"})"));
    EXPECT_FALSE(json::decode<TurnContext>(QStringLiteral(R"({"request":3,"run":"%1"})").arg(run).toUtf8()));

    const TurnContext full = fullContext();
    EXPECT_EQ(runRecordsRoundTrip(full), full);
    EXPECT_NE(qHash(full), qHash(bare));
}

TEST(FollowUp, OptionsFromCandidates)
{
    // The candidate is split at commas and trimmed. The first part becomes the replacement text,
    // the others go in brackets in the label. The words are the lowercased parts plus telling
    // words from the name: Jo Smith replacing Jo adds "smith", but not "jo", which is being
    // replaced. Words such as "ltd", "the", "and" and "inc" are not added. The replaced word is
    // matched without regard to case. A candidate with nothing between its commas is kept
    // unchanged.
    const struct {
        const char *candidate;
        const char *replacing;
        const char *label;
        QStringList words;
        const char *with;
    } cases[] = {
        { "Acme Ltd, Berlin", "Acme", "Acme Ltd (Berlin)", { "acme ltd", "berlin" }, "Acme Ltd" },
        { "Acme Ltd, Berlin, Mitte",
          "acme",
          "Acme Ltd (Berlin, Mitte)",
          { "acme ltd", "berlin", "mitte" },
          "Acme Ltd" },
        { "  Jo Smith  ", "Jo", "Jo Smith", { "jo smith", "smith" }, "Jo Smith" },
        { " , ,", "x", " , ,", { " , ," }, " , ," },
        { "The Design and Build Inc",
          "build",
          "The Design and Build Inc",
          { "the design and build inc", "design" },
          "The Design and Build Inc" },
    };
    for (const auto &c : cases) {
        const FollowUp::Option option = FollowUp::Option::fromCandidate(c.candidate, c.replacing);
        EXPECT_EQ(option.label, c.label) << c.candidate;
        EXPECT_EQ(option.words, c.words) << c.candidate;
        EXPECT_EQ(option.replacing, c.replacing) << c.candidate;
        EXPECT_EQ(option.with, c.with) << c.candidate;
    }
    // Six candidates go in and the first four come out, in their given order; E5 and F6 are
    // dropped.
    const QList<FollowUp::Option> four
        = FollowUp::Option::fromCandidates({ "A1 one", "B2 two", "C3 three", "D4 four", "E5", "F6" }, "x");
    ASSERT_EQ(four.size(), 4);
    EXPECT_EQ(four.last().with, "D4 four");
    EXPECT_TRUE(FollowUp::Option::fromCandidates({}, "x").isEmpty());
}

TEST(ReplyOffer, ReadyMadeOffersAndTheirKeys)
{
    const ReplyOffer connect = ReplyOffer::connect(Connection::photos);
    EXPECT_EQ(connect.title, "Connect Photos");
    EXPECT_EQ(connect.request, "Connect Photos");
    EXPECT_EQ(connect.connects, Connection::photos);
    // The offer and the command are compared through cleanUpCommand(), so the two cannot drift
    // apart unnoticed.
    EXPECT_EQ(ReplyOffer::openCleanUp().shows, cleanUpCommand());
    EXPECT_EQ(ReplyOffer::openCleanUp().title, "Open Clean Up");
    const ReplyOffer search = OpenWeb::offer("weather in Lisbon");
    EXPECT_EQ(search.title, "Search in the Web Browser");
    EXPECT_EQ(search.searches, "weather in Lisbon");
    EXPECT_EQ(OpenWeb::sentence(),
              "Orvane doesn't search the web itself. Search in the Web Browser looks it up with your "
              "own search engine. Nothing was sent.");

    // The last four members are optional and unset, and none of them may leave a key in the JSON.
    QStringList keys
        = json::toJson(ReplyOffer { "Tidy", "tidy my desktop", {}, {}, {}, {} })->toObject().keys();
    keys.sort();
    EXPECT_EQ(keys, (QStringList { "request", "title" }));
    EXPECT_EQ(runRecordsRoundTrip(connect), connect);
    EXPECT_EQ(runRecordsRoundTrip(ReplyOffer::openSettings(Connection::mail)),
              ReplyOffer::openSettings(Connection::mail));
    EXPECT_FALSE(
        json::toJson(FollowUp::Join { "who", " to ", {}, std::nullopt })->toObject().contains("replacing"));
    // Unlike a turn context, a follow-up does not fill in a missing list: the options are absent
    // here, so reading fails.
    EXPECT_FALSE(json::decode<FollowUp>(R"({"question":"q","request":"r","joins":[]})"));
}

TEST(Connection, TextsAndPermissionSheets)
{
    EXPECT_EQ(connection::connectTitle(Connection::calendar), "Connect Calendar");
    EXPECT_EQ(connection::connectTitle(Connection::notes), "Connect Notes");
    EXPECT_EQ(
        connection::refusedText(Connection::mail),
        "Orvane isn't allowed to use Mail. To allow it later, open the desktop's settings and let Orvane use "
        "Mail.");
    // Mail and Notes lead to the same settings page, while Calendar and Contacts each have their
    // own.
    EXPECT_EQ(connection::privacySettingsAddress(Connection::mail),
              connection::privacySettingsAddress(Connection::notes));
    EXPECT_NE(connection::privacySettingsAddress(Connection::calendar),
              connection::privacySettingsAddress(Connection::contacts));
    // The label leaves out the reason given to unavailable().
    EXPECT_EQ(ConnectionState::unavailable("no such app").label(), "Not used");
    EXPECT_EQ(ConnectionState::turnedOff().label(), "Turned off in Settings");

    // The purpose "look up Jo" is set into the sentence in need, so it must be worded to follow
    // "permission to". With no refusal text given, the connection's standard one is used; the last
    // check shows that a given text replaces it.
    const PermissionSheet sheet
        = PermissionSheet::forConnection(Connection::contacts, "look up Jo", std::nullopt, true);
    EXPECT_EQ(sheet.id, "contacts");
    EXPECT_EQ(sheet.title, "Connect Contacts");
    EXPECT_EQ(sheet.text, "Orvane looks people up in your contacts to know who you mean.");
    EXPECT_EQ(sheet.refused, connection::refusedText(Connection::contacts));
    EXPECT_TRUE(sheet.isOptional);
    EXPECT_EQ(sheet.connection, Connection::contacts);
    EXPECT_EQ(sheet.need, "Orvane needs your permission to look up Jo.");
    EXPECT_EQ(PermissionSheet::forConnection(Connection::contacts, "x", QStringLiteral("No."), false).refused,
              "No.");
}

TEST(Compilation, ReadyMadeForms)
{
    const QList<Chip> chips { Chip { "Kind", "Photos" } };
    // Without a text of its own, a refusal says the connection's standard sentence. It counts as
    // answered rather than unable, carries the chips along, and offers the matching settings page.
    const Compilation refused = Compilation::refused(Connection::photos, std::nullopt, chips);
    EXPECT_EQ(refused.said, connection::refusedText(Connection::photos));
    EXPECT_EQ(refused.ending, Compilation::Ending::answered);
    EXPECT_EQ(refused.chips, chips);
    // Fatal, because the offer is dereferenced just below.
    ASSERT_TRUE(refused.offer);
    EXPECT_EQ(refused.offer->title, "Open Settings");
    EXPECT_EQ(refused.offer->opens,
              "x-apple.systempreferences:com.apple.settings.PrivacySecurity.extension?Privacy_Photos");
    EXPECT_TRUE(refused.steps.isEmpty());
    EXPECT_TRUE(refused.memo.isNull());

    const FollowUp followUp { "Which folder?", "tidy", {}, {} };
    // The spoken text is taken from the follow-up's question, so the two cannot differ.
    const Compilation asking = Compilation::asking(followUp, {});
    EXPECT_EQ(asking.said, "Which folder?");
    EXPECT_EQ(asking.followUp, followUp);
    EXPECT_EQ(asking.ending, Compilation::Ending::asking);

    // The reply carries no text, so notMine is what tells it apart from other unable endings; code
    // that shows said has to cope with it being empty.
    const Compilation notMine = Compilation::notMineReply();
    EXPECT_EQ(notMine.ending, Compilation::Ending::unable);
    EXPECT_FALSE(notMine.said);
    EXPECT_TRUE(notMine.notMine);
    EXPECT_EQ(Compilation::answer("Yes.", chips, OpenWeb::offer("x")).offer, OpenWeb::offer("x"));
    EXPECT_EQ(Compilation::reply("No.", Compilation::Ending::declined, {}).ending,
              Compilation::Ending::declined);
    EXPECT_EQ(fromString<Compilation::Ending>(u"asking"), Compilation::Ending::asking);
    // Names are matched with their exact case, so the capital letter makes this fail although
    // there is a state done.
    EXPECT_FALSE(fromString<StepOutcome::State>(u"Done"));

    // Arguments compare as objects, whatever order their keys were written in.
    const auto first = json::decode<ToolCall>(R"({"tool":"move_files","arguments":{"to":"/x","from":"/y"}})");
    const auto second
        = json::decode<ToolCall>(R"({"tool":"move_files","arguments":{"from":"/y","to":"/x"}})");
    ASSERT_TRUE(first && second);
    // The two steps differ only in how their arguments were written down. Equality has to ignore
    // that, and so must the hash, or equal steps could be missed in a QSet or QHash.
    const CompiledStep a { *first, "Move", RiskTier::reversibleWrite, false, {}, {}, {}, false, false };
    const CompiledStep b { *second, "Move", RiskTier::reversibleWrite, false, {}, {}, {}, false, false };
    EXPECT_EQ(a, b);
    EXPECT_EQ(qHash(a), qHash(b));
    const StepOutcome skipped { a, StepOutcome::State::skipped, std::nullopt,
                                QStringLiteral("Nobody was there.") };
    EXPECT_NE(skipped, (StepOutcome { a, StepOutcome::State::done, std::nullopt, std::nullopt }));
}
