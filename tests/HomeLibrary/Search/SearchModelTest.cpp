#include "HomeLibrary/Search/SearchModel.h"

#include "HomeLibrary/Sources.h"
#include "OrvaneSpec/Concurrency/Handoff.h"
#include "tests/Support/QtPrinting.h"
#include "tests/Support/ScopedLocale.h"

#include <QCoroTask>
#include <QTimeZone>

#include <atomic>
#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::library;

namespace {

// Relative dates below count from this moment, so 365 days back is 2024-03-15 10:00. Moving it
// changes the expected dates.
const QDateTime now(QDate(2025, 3, 15), QTime(10, 0), QTimeZone::utc());
const LibraryCalendar calendar { QTimeZone::utc(), Qt::Sunday };

SearchReading readingOf(const char *sentence)
{
    // The rules get the same moment and calendar as the model step, so both mean the same days by
    // a phrase such as "last week".
    return SearchParser(now, calendar, QStringLiteral("/home/u")).parse(QString::fromUtf8(sentence));
}

// A client that answers with a fixed value, fails, or waits until it is cancelled.
class FakeClient final : public ModelClient {
public:
    enum class Way { answer, fail, hang };
    explicit FakeClient(Way way, JSONValue value = {})
        : m_way(way)
        , m_value(std::move(value))
    {
    }

    QCoro::Task<ModelInfo> info() override { co_return ModelInfo::make(QStringLiteral("fake"), 4096, true); }
    QCoro::Task<qint64> countTokens(QString text) override { co_return text.size(); }
    QCoro::Task<Expected<ModelResponse, ModelError>> respond(ModelRequest request,
                                                             CancellationFlag cancel) override
    {
        lastPrompt = request.prompt;
        if (m_way == Way::fail) {
            ModelError error { ModelError::Refused { QStringLiteral("no") } };
            co_return unexpected(std::move(error));
        }
        if (m_way == Way::hang) {
            // The coroutine and the callback each hold a reference to the handoff, so it outlives
            // whichever of them ends first. onCancel has to be a named local: it then lives across
            // the co_await, whereas a discarded temporary would be destroyed before the wait
            // began.
            auto woken = std::make_shared<detail::Handoff<bool>>();
            const CancellationCallback onCancel = cancel.onCancel([woken] { woken->deliver(true); });
            co_await woken->wait();
            // Reached only after the callback has delivered, so the flag proves that the
            // cancellation was raised and that the reader did not merely stop waiting.
            sawCancel = true;
            ModelError error { ModelError::Other { QStringLiteral("cancelled") } };
            co_return unexpected(std::move(error));
        }
        co_return ModelResponse { m_value, ModelUsage {}, 1 };
    }
    std::unique_ptr<ModelPieces> stream(ModelRequest) override { return nullptr; }

    QString lastPrompt;
    std::atomic<bool> sawCancel { false };

private:
    Way m_way;
    JSONValue m_value;
};

std::optional<SearchAnswer> readWith(std::shared_ptr<ModelClient> client, const char *sentence,
                                     std::chrono::milliseconds limit = std::chrono::seconds(60))
{
    const SearchModel model(std::move(client), now, calendar);
    // waitFor blocks the test until the coroutine ends. The sentence goes in twice, as typed and
    // as the rules read it. The default limit of a minute is far longer than the clients that
    // reply at once need.
    return QCoro::waitFor(model.read(QString::fromUtf8(sentence), readingOf(sentence), limit));
}

TEST(SearchModelRequest, PromptLinesAndOptions)
{
    // The size labels are written in the locale; these pin the English ones.
    const test::ScopedLocale english(QLocale(QLocale::English, QLocale::UnitedStates));
    const ModelRequest request = SearchModel::makeRequest(QStringLiteral("important tax invoice receipts"),
                                                          readingOf("important tax invoice receipts"));
    EXPECT_EQ(request.prompt,
              QStringLiteral("Search: important tax invoice receipts\nAlready understood: nothing\n"
                             "Words to read: important tax invoice receipts"));
    EXPECT_EQ(request.purpose, QStringLiteral("understand file search"));
    EXPECT_EQ(request.options, (ModelOptions { true, std::nullopt, 220 }));
    EXPECT_EQ(request.schema, SearchAnswer::schema());

    // The rules read two of the three words, photos as a kind and big as a size, so those appear
    // as understood and only "weird" is left for the model.
    const ModelRequest chips
        = SearchModel::makeRequest(QStringLiteral("big photos weird"), readingOf("big photos weird"));
    EXPECT_TRUE(
        chips.prompt.contains(QStringLiteral("\nAlready understood: kind Images; size Over 100 MB\n")));
    EXPECT_TRUE(chips.prompt.endsWith(QStringLiteral("Words to read: weird")));

    // get_if gives null when the schema is not an object, so the assertion has to stop the test
    // before the fields are read.
    const auto *object = std::get_if<Schema::Object>(&SearchAnswer::schema().value());
    ASSERT_TRUE(object);
    QStringList names;
    for (const Schema::Field &field : object->fields)
        names.append(field.name);
    // Joining the names pins their order as well as their presence: each "words" field stands
    // before the values drawn from those words.
    EXPECT_EQ(names.join(u','),
              QStringLiteral("kindWord,kind,dateWords,newerThanDays,olderThanDays,sizeWords,minSizeMB,"
                             "maxSizeMB,source,terms"));
}

TEST(SearchModelRead, AnswersOnlyWithAnObjectInTime)
{
    const JSONValue object = JSONValue::fromPairs({ { QStringLiteral("kind"), QStringLiteral("images") } });
    const std::optional<SearchAnswer> answer
        = readWith(std::make_shared<FakeClient>(FakeClient::Way::answer, object), "weird stuff");
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->kind, QStringLiteral("images"));

    // Valid JSON is not enough: an array and a string both give no answer, just as a refusing
    // client does.
    EXPECT_FALSE(
        readWith(std::make_shared<FakeClient>(FakeClient::Way::answer, JSONValue::array({ 1 })), "weird"));
    EXPECT_FALSE(readWith(std::make_shared<FakeClient>(FakeClient::Way::answer, JSONValue("7")), "weird"));
    EXPECT_FALSE(readWith(std::make_shared<FakeClient>(FakeClient::Way::fail), "weird"));
    // The absent client fails at once: the minute-long limit is never waited for.
    EXPECT_FALSE(readWith(std::make_shared<AbsentModelClient>(AgentAvailability::unavailable), "weird"));

    // The test keeps its own reference to the client, because the model inside readWith is gone by
    // the time sawCancel is read. After 20 milliseconds the read has to give up and also cancel
    // the request.
    const auto slow = std::make_shared<FakeClient>(FakeClient::Way::hang);
    EXPECT_FALSE(readWith(slow, "weird", std::chrono::milliseconds(20)));
    EXPECT_TRUE(slow->sawCancel);
}

TEST(SearchModelRead, AnswerFromJson)
{
    // value() takes for granted that fromJson succeeded, so this helper suits objects only; the
    // string case at the end calls fromJson directly.
    const auto answer = [](std::initializer_list<std::pair<QString, JSONValue>> pairs) {
        return SearchAnswer::fromJson(JSONValue::fromPairs(pairs)).value();
    };
    // Halves round away from zero, so 6.5 becomes 7 and -2.5 becomes -3. A number written as a
    // string, or one far beyond 64 bits such as 1e300, counts as 0, which means no limit.
    EXPECT_EQ(answer({ { QStringLiteral("newerThanDays"), 6.5 } }).newerThanDays, 7);
    EXPECT_EQ(answer({ { QStringLiteral("newerThanDays"), -2.5 } }).newerThanDays, -3);
    EXPECT_EQ(answer({ { QStringLiteral("newerThanDays"), QStringLiteral("7") } }).newerThanDays, 0);
    EXPECT_EQ(answer({ { QStringLiteral("newerThanDays"), 1e300 } }).newerThanDays, 0);
    // A field of the wrong type falls back to its default and does not spoil the rest of the
    // answer. In a list only the wrong items are dropped, so the 4 goes and its neighbours keep
    // their order.
    EXPECT_EQ(answer({ { QStringLiteral("kind"), 3 } }).kind, QStringLiteral("none"));
    EXPECT_EQ(answer({ { QStringLiteral("terms"), JSONValue::array({ "tax", 4, "march" }) } }).terms,
              (QStringList { QStringLiteral("tax"), QStringLiteral("march") }));
    EXPECT_EQ(answer({}), SearchAnswer {});
    // A string that happens to contain JSON is still a string; it is not parsed a second time.
    EXPECT_FALSE(SearchAnswer::fromJson(JSONValue(QStringLiteral("{}"))));
}

SearchChecked check(const SearchAnswer &answer, const SearchReading &reading)
{
    // Checking works on an answer that is already there, so an absent client is enough to build
    // the model.
    return SearchModel(std::make_shared<AbsentModelClient>(AgentAvailability::ready), now, calendar)
        .check(answer, reading);
}

// A zero in either number means that side has no limit. The words are those the answer claims to
// have read the time from.
SearchAnswer timeAnswer(qint64 newer, qint64 older, const char *words)
{
    SearchAnswer a;
    a.newerThanDays = newer;
    a.olderThanDays = older;
    a.dateWords = QString::fromUtf8(words);
    return a;
}

TEST(SearchModelCheck, TimeTests)
{
    // Empty text in accepted or refused means that list must be empty. An empty dateChip means the
    // reading has no Date chip.
    struct Row {
        const char *sentence;
        SearchAnswer answer;
        const char *accepted;
        const char *refused;
        const char *dateChip;
    };
    // The limit is 36500 days, 100 years of 365: one day more is refused. A negative number is
    // refused only when the other side asks for something, so -1 with 30 is out of range while -1
    // with 0 counts as no time at all. Within 30 days and older than 7 leaves a span, but 7 and 7
    // leaves nothing. "neglected" counts as a "not" by itself, so it cannot support "within".
    const Row rows[] = {
        { "invoice", SearchAnswer {}, "", "", "" },
        { "ages invoice", timeAnswer(7, 0, ""), "", "time: \"\" is not in the words given", "" },
        { "ages invoice", timeAnswer(36500, 0, "ages"), "time", "", "Last 100 years" },
        { "ages invoice", timeAnswer(36501, 0, "ages"), "", "time: out of range", "" },
        { "ages invoice", timeAnswer(-1, 30, "ages"), "", "time: out of range", "" },
        { "ages invoice", timeAnswer(-1, 0, "ages"), "", "", "" },
        { "ages invoice", timeAnswer(7, 7, "ages"), "",
          "time: within 7 days and older than 7 days cannot both hold", "" },
        { "ages invoice", timeAnswer(30, 7, "ages"), "time", "", "Between 7 days and 30 days old" },
        { "not ages invoice", timeAnswer(7, 0, "ages"), "",
          "time: the sentence says not, the answer says within", "" },
        { "neglected invoice", timeAnswer(7, 0, "neglected"), "",
          "time: the sentence says not, the answer says within", "" },
        { "not ages invoice", timeAnswer(0, 365, "ages"), "time", "", "Older than a year" },
        { "last week ages", timeAnswer(7, 0, "ages"), "", "time: the rules already read one", "Last week" },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.sentence);
        const SearchChecked checked = check(row.answer, readingOf(row.sentence));
        EXPECT_EQ(checked.accepted.join(u','), QString::fromUtf8(row.accepted));
        EXPECT_EQ(checked.refused.join(u','), QString::fromUtf8(row.refused));
        // value_or turns a missing chip into empty text, so one comparison covers rows with and
        // without a date.
        EXPECT_EQ(SearchParser::chipValue(checked.reading.chips, QStringLiteral("Date")).value_or(QString()),
                  QString::fromUtf8(row.dateChip));
    }
    // An older-than answer sets only the end of the span. The 365 days keep the time of day, so
    // the end is 10:00 and not midnight.
    const SearchChecked older = check(timeAnswer(0, 365, "ages"), readingOf("ages invoice"));
    EXPECT_EQ(older.reading.query.before, QDateTime(QDate(2024, 3, 15), QTime(10, 0), QTimeZone::utc()));
    EXPECT_FALSE(older.reading.query.after);

    // Whole years and months are named as such, with a month taken as 30 days: 90 gives 3 months
    // and 180 gives 6. A count of one drops its number, as in "Last day".
    const std::tuple<qint64, qint64, const char *> labels[]
        = { { 7, 0, "Last 7 days" },           { 1, 0, "Last day" },
            { 90, 0, "Last 3 months" },        { 365, 0, "Last year" },
            { 0, 180, "Older than 6 months" }, { 0, 365, "Older than a year" } };
    for (const auto &[newer, old, text] : labels)
        EXPECT_EQ(SearchModel::dateLabel(newer, old), QString::fromUtf8(text));
}

TEST(SearchModelCheck, SizeSourceAndKind)
{
    // The size labels are written in the locale; these pin the English ones.
    const test::ScopedLocale english(QLocale(QLocale::English, QLocale::UnitedStates));
    SearchAnswer small;
    small.maxSizeMB = 1;
    small.sizeWords = QStringLiteral("chunky");
    // A megabyte is 1,000,000 bytes here. The word that gave the size leaves the search terms,
    // which is why "words" is accepted along with "size"; otherwise files would also have to match
    // "chunky".
    const SearchChecked sized = check(small, readingOf("chunky invoice"));
    EXPECT_EQ(sized.accepted, (QStringList { QStringLiteral("size"), QStringLiteral("words") }));
    EXPECT_EQ(sized.reading.query.terms, QStringList { QStringLiteral("invoice") });
    EXPECT_EQ(sized.reading.query.maxSize, 1'000'000);
    EXPECT_FALSE(sized.reading.query.minSize);
    EXPECT_EQ(sized.reading.sizeLabel, QStringLiteral("Under 1 MB"));
    // At least 10 and at most 5 MB can fit no file, so the whole size is refused.
    small.minSizeMB = 10;
    small.maxSizeMB = 5;
    EXPECT_EQ(check(small, readingOf("chunky invoice")).refused,
              QStringList { QStringLiteral("size: cannot hold") });
    // A minimum just above ten million MB is refused with the same message. The maximum of 0 sets
    // no upper limit, so the minimum alone causes it.
    small.minSizeMB = 10'000'001;
    small.maxSizeMB = 0;
    EXPECT_EQ(check(small, readingOf("chunky invoice")).refused,
              QStringList { QStringLiteral("size: cannot hold") });

    // A source made only of spaces and tabs counts as none given, so it is passed over without a
    // refusal.
    SearchAnswer blank;
    blank.source = QStringLiteral("  \t ");
    EXPECT_TRUE(check(blank, readingOf("invoice")).refused.isEmpty());
    // An answer may not bring in a source by itself: the sentence has to name it.
    SearchAnswer gmail;
    gmail.source = QStringLiteral("Gmail");
    EXPECT_EQ(check(gmail, readingOf("invoice")).refused,
              QStringList { QStringLiteral("source: the sentence does not name \"Gmail\"") });
    // The expected key is looked up in the source table and not written out, so the test holds if
    // the key changes. The assertion guards the use of the pointer below.
    const sources::Family *google = sources::familyForWord(QStringLiteral("google"));
    ASSERT_TRUE(google);
    SearchAnswer named;
    named.source = QStringLiteral("Google");
    const SearchChecked sourced = check(named, readingOf("google invoice"));
    EXPECT_EQ(sourced.accepted, (QStringList { QStringLiteral("source"), QStringLiteral("words") }));
    EXPECT_EQ(sourced.reading.query.source, google->key);
    EXPECT_EQ(sourced.reading.query.terms, QStringList { QStringLiteral("invoice") });

    // "holiday snaps" is the beginning of "holiday snapshots", so a plain text search would find
    // it. The check wants one whole word of the sentence instead.
    SearchAnswer twoWords;
    twoWords.kind = QStringLiteral("images");
    twoWords.kindWord = QStringLiteral("holiday snaps");
    EXPECT_EQ(check(twoWords, readingOf("holiday snapshots")).refused,
              QStringList { QStringLiteral("kind: no one word of the sentence names it") });

    // The answer uses "receipts" twice, as the word for a kind and as a search term. The term wins
    // and the kind is refused. Since the terms end as the rules left them, nothing is listed as
    // accepted.
    SearchAnswer about;
    about.kind = QStringLiteral("documents");
    about.kindWord = QStringLiteral("receipts");
    about.terms = { QStringLiteral("receipts") };
    const SearchChecked aboutIt = check(about, readingOf("receipts"));
    EXPECT_EQ(aboutIt.refused,
              QStringList { QStringLiteral("kind: \"receipts\" is what the file is about, not its kind") });
    EXPECT_TRUE(aboutIt.accepted.isEmpty());
    EXPECT_EQ(aboutIt.reading.query.terms, QStringList { QStringLiteral("receipts") });

    // With the term gone the same kind is accepted, and its word leaves the search terms. That
    // empties them, so the order becomes newest first and only the Kind chip remains.
    about.terms.clear();
    const SearchChecked kinded = check(about, readingOf("receipts"));
    EXPECT_EQ(kinded.accepted, (QStringList { QStringLiteral("kind"), QStringLiteral("words") }));
    EXPECT_EQ(kinded.reading.query.kinds, QList<LibraryKind> { LibraryKind::documents });
    EXPECT_TRUE(kinded.reading.query.terms.isEmpty());
    EXPECT_EQ(kinded.reading.query.sort, FileQuery::Sort::newest);
    EXPECT_EQ(kinded.reading.chips,
              (QList<Chip> { { QStringLiteral("Kind"), QStringLiteral("Documents") } }));

    // "pdf" has already settled the kind, so a second one is refused even though its word does
    // stand in the sentence.
    SearchAnswer ruled;
    ruled.kind = QStringLiteral("videos");
    ruled.kindWord = QStringLiteral("invoice");
    EXPECT_EQ(check(ruled, readingOf("pdf invoice")).refused,
              QStringList { QStringLiteral("kind: the rules already read one") });
}

TEST(SearchModelCheck, Words)
{
    // Accepted terms replace those of the rules: only 42 is left to search for, and "invoice" is
    // dropped.
    SearchAnswer digits;
    digits.terms = { QStringLiteral("42") };
    const SearchChecked taken = check(digits, readingOf("invoice 42"));
    EXPECT_EQ(taken.accepted, QStringList { QStringLiteral("words") });
    EXPECT_EQ(taken.reading.query.terms, QStringList { QStringLiteral("42") });
    EXPECT_EQ(SearchParser::chipValue(taken.reading.chips, QStringLiteral("Words")), QStringLiteral("42"));

    // The entry "q important" is split and judged word by word, so two entries give three
    // refusals. "photos" is refused because the sentence has "photo": the match is on the word as
    // typed, not on its stem.
    SearchAnswer refusedWords;
    refusedWords.terms = { QStringLiteral("q important"), QStringLiteral("photos") };
    EXPECT_EQ(check(refusedWords, readingOf("important photo invoice")).refused,
              (QStringList {
                  QStringLiteral("word \"q\": not one of the words given"),
                  QStringLiteral("word \"important\": it says a kind, a time, a size, a source or nothing"),
                  QStringLiteral("word \"photos\": not one of the words given") }));

    // Both model words refused, the time accepted: the parser's date word leaves the search words.
    SearchAnswer dated = timeAnswer(0, 365, "yonks");
    dated.terms = { QStringLiteral("zz"), QStringLiteral("ab") };
    const SearchChecked amended = check(dated, readingOf("yonks invoice"));
    EXPECT_EQ(amended.accepted, (QStringList { QStringLiteral("time"), QStringLiteral("words") }));
    EXPECT_EQ(amended.reading.query.terms, QStringList { QStringLiteral("invoice") });
    EXPECT_EQ(amended.reading.chips,
              (QList<Chip> { { QStringLiteral("Date"), QStringLiteral("Older than a year") },
                             { QStringLiteral("Words"), QStringLiteral("invoice") } }));
    // The reading keeps the terms as the parser found them; only the query and the chips are
    // amended.
    EXPECT_EQ(amended.reading.terms, (QStringList { QStringLiteral("yonks"), QStringLiteral("invoice") }));

    // Relevance needs words to rank by, and "photos" leaves none. The check puts the order back to
    // newest first even for an empty answer with nothing accepted.
    SearchReading bare = readingOf("photos");
    bare.query.sort = FileQuery::Sort::relevance;
    const SearchChecked sorted = check(SearchAnswer {}, bare);
    EXPECT_TRUE(sorted.accepted.isEmpty());
    EXPECT_EQ(sorted.reading.query.sort, FileQuery::Sort::newest);
}

} // namespace
