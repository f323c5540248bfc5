/*
 * Exercises the ledger, a file to which JSON lines are appended. A request writes a pending line
 * before it leaves and a result line with the same id afterwards, and opening the file folds the
 * lines of an id into one entry. The tests therefore tend to write, drop the ledger, reopen the
 * same path and compare, or damage the file in between. Full disks are imitated with a limit on
 * file size, and the coroutines are run to their end with QCoro::waitFor.
 */
#include "NetworkGate/EgressLedger.h"

#include "GateTestSupport.h"
#include "NetworkGate/FrameworkRequest.h"
#include "OrvaneSpec/Concurrency/ManualClock.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace orvane::gate {
namespace {

using testing::lines;
using testing::readAll;

// Every call draws a fresh id, so two entries never merge on reading unless one is a copy of the
// other. The time is a whole number of milliseconds in UTC, which is what the file can hold, so an
// entry read back compares equal.
LedgerEntry entryAt(qint64 msecs, const QString &url = u"https://example.com/a/b?q=1"_s)
{
    LedgerEntry entry;
    entry.id = QUuid::createUuid();
    entry.at = QDateTime::fromMSecsSinceEpoch(msecs, Qt::UTC);
    entry.purpose = LedgerEntry::Purpose::page;
    entry.host = u"example.com"_s;
    entry.url = url;
    entry.method = u"GET"_s;
    return entry;
}

// Works on a copy that keeps the id, so its result line replaces the pending line of the entry
// passed in.
LedgerEntry finished(LedgerEntry entry, qint64 status, qint64 sent, qint64 received)
{
    entry.status = status;
    entry.bytesSent = sent;
    entry.bytesReceived = received;
    return entry;
}

// The ledger is no member here, because tests need to open it, let it go and open it again on the
// same path.
class EgressLedgerTest : public ::testing::Test {
protected:
    QTemporaryDir folder;
    // Neither Support nor Nested exists at first, so a successful open also shows that missing
    // folders are created.
    QString path() const { return folder.filePath(u"Support/Nested/egress-ledger.jsonl"_s); }

    // Notes the failure and returns null, which is why callers assert the pointer before using it.
    std::shared_ptr<EgressLedger> open()
    {
        auto ledger = EgressLedger::open(path());
        EXPECT_TRUE(ledger.hasValue()) << (ledger ? "" : ledger.error().sentence().toStdString());
        return ledger ? *ledger : nullptr;
    }

    // Lays down a file before a ledger has been opened, so it has to create the folders itself.
    // Any earlier content is replaced.
    void write(const QByteArray &bytes)
    {
        QDir().mkpath(QFileInfo(path()).path());
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
};

TEST_F(EgressLedgerTest, WritesPendingAndResultLinesInItsExactForm)
{
    auto ledger = open();
    ASSERT_TRUE(ledger);
    EXPECT_EQ(ledger->unreadableLines(), 0);
    EXPECT_TRUE(QCoro::waitFor(ledger->heldEntries()).isEmpty());
    struct stat status { };
    ASSERT_EQ(::stat(QFile::encodeName(path()).constData(), &status), 0);
    // The file must be readable and writable by its owner and nobody else. The mask 07777 includes
    // the set-id and sticky bits, so those must be clear as well.
    EXPECT_EQ(status.st_mode & 07777, 0600u);

    LedgerEntry entry = entryAt(1'700'000'000'123);
    // A fixed id lets the whole line be spelled out below, where it appears in capitals and
    // without braces.
    entry.id = QUuid(u"{0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0}"_s);
    // Picked for its encoding: the accented letter must be written as plain UTF-8, while the
    // quotation marks and the line break must be escaped. A raw line break would split the record
    // in two.
    entry.query = u"caf\u00e9 \"menu\"\n"_s;
    ASSERT_TRUE(QCoro::waitFor(ledger->recordPending(entry)));
    // The pending line starts the empty file, and carries no status and no counts.
    EXPECT_EQ(lines(path()).value(0),
              QByteArray("{\"at\":\"2023-11-14T22:13:20.123Z\",\"bytesReceived\":0,\"bytesSent\":0,"
                         "\"failure\":\"leaving this computer; the result is on a later line with this id\","
                         "\"host\":\"example.com\",\"id\":\"0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0\","
                         "\"method\":\"GET\",\"purpose\":\"page\",\"query\":\"caf\xc3\xa9 \\\"menu\\\"\\n\","
                         "\"url\":\"https://example.com/a/b?q=1\"}"));

    // 64-bit counts stay exact; absent keys are left out.
    ASSERT_TRUE(QCoro::waitFor(ledger->recordResult(finished(entry, 200, 9'007'199'254'740'993, 5))));
    const QByteArray result = lines(path()).value(1);
    // This number is 2^53 + 1, which a double cannot hold. A count that passed through one on its
    // way to JSON would end in 992.
    EXPECT_TRUE(result.contains("\"bytesSent\":9007199254740993,")) << result.constData();
    EXPECT_TRUE(result.contains("\"status\":200")) << result.constData();
    // The pending line's failure text must not carry over, since a result without a failure key is
    // what marks success.
    EXPECT_FALSE(result.contains("failure")) << result.constData();
    EXPECT_FALSE(result.contains("run")) << result.constData();
    // The result is added below the pending line, which is left as it was.
    EXPECT_EQ(lines(path()).size(), 2);
}

TEST_F(EgressLedgerTest, ReadsBackTheLatestStateOfEachIdAndMarksResultsNeverRecorded)
{
    const LedgerEntry answered = entryAt(1000);
    const LedgerEntry lost = entryAt(2000);
    // Gets two results and no pending line, so merging by id has to work without one.
    const LedgerEntry twice = entryAt(3000);
    {
        auto ledger = open();
        ASSERT_TRUE(ledger);
        ASSERT_TRUE(QCoro::waitFor(ledger->recordPending(answered)));
        ASSERT_TRUE(QCoro::waitFor(ledger->recordPending(lost)));
        ASSERT_TRUE(QCoro::waitFor(ledger->recordResult(finished(answered, 200, 10, 20))));
        ASSERT_TRUE(QCoro::waitFor(ledger->recordResult(finished(twice, 500, 1, 1))));
        ASSERT_TRUE(QCoro::waitFor(ledger->recordResult(finished(twice, 404, 2, 2))));
        // The running ledger holds results as recorded, without merging ids.
        EXPECT_EQ(QCoro::waitFor(ledger->heldEntries()).size(), 3);
    }
    // Five lines are on disk, two pending and three results. Folded by id they give three entries,
    // one for each id, in the order the ids first appear.
    auto reopened = open();
    ASSERT_TRUE(reopened);
    const QList<LedgerEntry> held = QCoro::waitFor(reopened->heldEntries());
    ASSERT_EQ(held.size(), 3);
    EXPECT_EQ(held[0], finished(answered, 200, 10, 20)); // at the pending line's place
    EXPECT_EQ(held[1].id, lost.id);
    // A pending line with no result is reworded on reading. Its request may well have left, so it
    // must not look like one that is still under way.
    EXPECT_EQ(held[1].failure, u"left this computer; its result was never recorded"_s);
    EXPECT_EQ(held[2], finished(twice, 404, 2, 2)); // the later line wins
    EXPECT_EQ(reopened->unreadableLines(), 0);
}

// A damaged tail may cost its own line and no other, neither those before it nor the one written
// next.
TEST_F(EgressLedgerTest, KeepsEveryWholeLineOfACutFileAndNeverMergesIntoTheCutOne)
{
    const LedgerEntry whole = entryAt(1000);
    {
        auto first = open();
        ASSERT_TRUE(first);
        ASSERT_TRUE(QCoro::waitFor(first->recordResult(finished(whole, 200, 1, 2))));
    }

    // A crash cut the next line short; blank lines and lines of blanks are not lines at all.
    QFile file(path());
    // Written behind the ledger's back to imitate the crash. The text ends in the middle of a key
    // and has no line break after it.
    ASSERT_TRUE(file.open(QIODevice::Append));
    file.write("\n  \t\r\n{\"at\":\"2024-01-01T00:00:00.000Z\",\"by");
    file.close();

    auto ledger = open();
    ASSERT_TRUE(ledger);
    EXPECT_EQ(ledger->unreadableLines(), 1);
    EXPECT_EQ(QCoro::waitFor(ledger->heldEntries()), QList<LedgerEntry> { finished(whole, 200, 1, 2) });

    const LedgerEntry next = entryAt(5000);
    // The file now ends inside a line, so the ledger has to start a new one first. Appended
    // directly, this record would be lost together with the cut one.
    ASSERT_TRUE(QCoro::waitFor(ledger->recordPending(next)));
    const QList<QByteArray> written = lines(path());
    EXPECT_TRUE(written.last().startsWith("{\"at\":\"1970-01-01T00:00:05.000Z\""))
        << written.last().constData();
    // The cut text stays in place as a line of its own, neither repaired nor removed.
    EXPECT_TRUE(written.at(written.size() - 2).endsWith("\"by"));

    auto again = open();
    ASSERT_TRUE(again);
    // Still one unreadable line, now in the middle of the file, with the entries on both sides of
    // it read.
    EXPECT_EQ(again->unreadableLines(), 1);
    EXPECT_EQ(QCoro::waitFor(again->heldEntries()).size(), 2);
}

TEST_F(EgressLedgerTest, CountsLinesThatAreNotLedgerRecords)
{
    // A valid record with a key the ledger doesn't know, which has to be ignored and not make the
    // line unreadable.
    const QByteArray good
        = "{\"at\":\"2024-01-01T00:00:00.250Z\",\"bytesReceived\":0,\"bytesSent\":0,\"host\":\"h\","
          "\"id\":\"0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0\",\"method\":\"GET\",\"purpose\":\"page\","
          "\"url\":\"u\",\"unknown\":true}";
    QByteArray file = good + "\n";
    // Times must have three decimals and end in Z. The four rejected forms have no decimals, two,
    // four, and an offset in place of Z.
    for (const char *at : { "2024-01-01T00:00:00Z", "2024-01-01T00:00:00.25Z", "2024-01-01T00:00:00.2500Z",
                            "2024-01-01T01:00:00.250+01:00" }) {
        QByteArray line = good;
        line.replace("2024-01-01T00:00:00.250Z", at);
        file += line + "\n";
    }
    // QByteArray::replace changes its object in place, so a copy is altered and the good line
    // stays intact for the next variant.
    QByteArray otherPurpose = good;
    file += otherPurpose.replace("\"page\"", "\"gossip\"") + "\n";
    QByteArray noHost = good;
    file += noHost.replace("\"host\":\"h\",", "") + "\n";
    file += "not json\n\n";
    write(file);

    auto ledger = open();
    ASSERT_TRUE(ledger);
    // Four times, one purpose, one missing host and one line that isn't JSON make seven; the blank
    // line at the end is not counted. The lines share one id, so a bad one wrongly accepted would
    // merge into the good entry, and it is this count that would show it.
    EXPECT_EQ(ledger->unreadableLines(), 7);
    const QList<LedgerEntry> held = QCoro::waitFor(ledger->heldEntries());
    ASSERT_EQ(held.size(), 1);
    EXPECT_EQ(held[0].at, QDateTime(QDate(2024, 1, 1), QTime(0, 0, 0, 250), Qt::UTC));
}

// A result and a pending line fail differently. A result tells of something that has happened, so
// it is kept and written later. A pending line that fails stops its request, so nothing is left to
// record.
TEST_F(EgressLedgerTest, AFullDiskSendsNothingAndKeepsTheWaitingResultForLater)
{
    auto ledger = open();
    ASSERT_TRUE(ledger);
    const LedgerEntry entry = entryAt(1000);
    ASSERT_TRUE(QCoro::waitFor(ledger->recordPending(entry)));
    const qint64 size = QFileInfo(path()).size();

    // Opened before the failing write, to show that followers hear of a result even when the file
    // doesn't get it.
    auto follower = ledger->follow();
    {
        // Ten bytes fit, so the write stops partway and leaves a fragment, which is harder to
        // recover from than a write refused outright.
        const testing::FileSizeLimit full { rlim_t(size + 10) }; // room for part of a line only
        const auto result = QCoro::waitFor(ledger->recordResult(finished(entry, 200, 1, 1)));
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error().sentence(), u"The network ledger could not be written: File too large"_s);
        // Held and told all the same.
        EXPECT_EQ(QCoro::waitFor(ledger->heldEntries()).size(), 1);
        EXPECT_EQ(QCoro::waitFor(follower.next()), finished(entry, 200, 1, 1));

        const auto pending = QCoro::waitFor(ledger->recordPending(entryAt(2000)));
        ASSERT_FALSE(pending);
        EXPECT_EQ(pending.error(), EgressLedger::Failure::cannotWrite(u"File too large"_s));
    }
    // The next write begins on a line of its own and first writes the result that was waiting.
    const LedgerEntry later = entryAt(3000);
    ASSERT_TRUE(QCoro::waitFor(ledger->recordPending(later)));
    const QList<QByteArray> written = lines(path());
    // In order: the first pending line, the ten-byte fragment, the result that was waiting and the
    // new pending line. The pending line refused at 2000 is absent.
    ASSERT_EQ(written.size(), 4) << readAll(path()).constData();
    EXPECT_TRUE(written[2].contains("\"status\":200"));
    EXPECT_TRUE(written[3].contains(later.id.toString(QUuid::WithoutBraces).toUpper().toLatin1()));

    auto reopened = open();
    ASSERT_TRUE(reopened);
    EXPECT_EQ(reopened->unreadableLines(), 1); // the part written before the disk filled
    const QList<LedgerEntry> held = QCoro::waitFor(reopened->heldEntries());
    // One for the request whose result arrived late and one for the later request, which has just
    // its pending line.
    ASSERT_EQ(held.size(), 2);
    EXPECT_EQ(held[0], finished(entry, 200, 1, 1));
}

// A follower gets results recorded after it was opened. Earlier results and pending lines do not
// reach it.
TEST_F(EgressLedgerTest, FollowersSeeOnlyLaterResultsUntilTheyStopOrTheLedgerGoes)
{
    auto ledger = open();
    ASSERT_TRUE(ledger);
    const LedgerEntry before = entryAt(1000);
    ASSERT_TRUE(QCoro::waitFor(ledger->recordResult(before)));

    auto follower = ledger->stream();
    auto quitter = ledger->stream();
    // Cancelling ends this stream alone; the other must still receive its entry.
    quitter.cancel();
    const LedgerEntry pendingOnly = entryAt(1500);
    const LedgerEntry after = entryAt(2000);
    ASSERT_TRUE(QCoro::waitFor(ledger->recordPending(pendingOnly)));
    ASSERT_TRUE(QCoro::waitFor(ledger->recordResult(after)));
    // Receiving this entry first shows that both the earlier result and the pending line were
    // passed over.
    EXPECT_EQ(QCoro::waitFor(follower.next()), after);
    EXPECT_EQ(QCoro::waitFor(quitter.next()), std::nullopt);

    // Destroying the ledger has to end its open streams. Otherwise the wait on the next line would
    // not return.
    ledger.reset();
    EXPECT_EQ(QCoro::waitFor(follower.next()), std::nullopt);
}

// A hand-over gives something to another application, so there is no answer to wait for: the
// pending and result lines are written in one call, with no status and no counts.
TEST_F(EgressLedgerTest, HandOversAreWrittenAsAPendingAndAResultLine)
{
    auto ledger = open();
    ASSERT_TRUE(ledger);
    const QUuid run = QUuid::createUuid();
    // Text with no host in it is used as the host as it stands. In the next call the host is taken
    // out and lowered to example.org, while the query keeps the address as typed.
    ASSERT_TRUE(QCoro::waitFor(ledger->recordPageOpened(u"not an address"_s, u"Firefox"_s, run)));
    ASSERT_TRUE(
        QCoro::waitFor(ledger->recordPageOpened(u"https://Example.org/x"_s, u"Firefox"_s, std::nullopt)));
    ASSERT_TRUE(QCoro::waitFor(ledger->recordSearchOpened(u"rain in lyon"_s)));
    ASSERT_TRUE(QCoro::waitFor(ledger->recordMailSent(u"Thunderbird"_s, u"Hello"_s, run)));
    ASSERT_TRUE(QCoro::waitFor(ledger->recordPlaceOpened(u"Lyon"_s, u"Maps"_s, u"Lyon, France"_s, run)));
    EXPECT_EQ(lines(path()).size(), 10);

    const QList<LedgerEntry> held = QCoro::waitFor(ledger->heldEntries());
    ASSERT_EQ(held.size(), 5);
    using EntryPurpose = LedgerEntry::Purpose;
    // The url field holds a phrase such as "Opened in Firefox", and the application's name fills
    // both method and framework. What was handed over is in the query.
    const auto check = [](const LedgerEntry &e, EntryPurpose purpose, const QString &host, const QString &url,
                          const QString &app, const std::optional<QString> &query, std::optional<QUuid> by) {
        EXPECT_EQ(e.purpose, purpose);
        EXPECT_EQ(e.host, host);
        EXPECT_EQ(e.url, url);
        EXPECT_EQ(e.method, app);
        EXPECT_EQ(e.framework, app);
        EXPECT_EQ(e.query, query);
        EXPECT_EQ(e.run, by);
        EXPECT_EQ(e.failure, std::nullopt);
        EXPECT_EQ(e.status, std::nullopt);
        EXPECT_EQ(e.bytesSent + e.bytesReceived, 0);
    };
    check(held[0], EntryPurpose::page, u"not an address"_s, u"Opened in Firefox"_s, u"Firefox"_s,
          u"not an address"_s, run);
    check(held[1], EntryPurpose::page, u"example.org"_s, u"Opened in Firefox"_s, u"Firefox"_s,
          u"https://Example.org/x"_s, std::nullopt);
    check(held[2], EntryPurpose::search, u"Your search engine"_s, u"Opened in the web browser"_s,
          u"The web browser"_s, u"rain in lyon"_s, std::nullopt);
    check(held[3], EntryPurpose::mail, u"Your mail account"_s, u"Sent through Thunderbird"_s,
          u"Thunderbird"_s, u"Hello"_s, run);
    check(held[4], EntryPurpose::places, u"Lyon"_s, u"Opened in Maps"_s, u"Maps"_s, u"Lyon, France"_s, run);

    // While the disk refuses writes a hand-over fails before anything is written or held.
    const qint64 size = QFileInfo(path()).size();
    // The limit equals the present size, so not one more byte fits. Unlike a result that fails to
    // be written, a hand-over refused here is not held, as its pending line is the part that
    // failed.
    const testing::FileSizeLimit full { rlim_t(size) };
    EXPECT_FALSE(QCoro::waitFor(ledger->recordSearchOpened(u"anything"_s)));
    EXPECT_EQ(QCoro::waitFor(ledger->heldEntries()).size(), 5);
    EXPECT_EQ(QFileInfo(path()).size(), size);
}

TEST_F(EgressLedgerTest, FrameworkCallsAreWrittenLikeRequestsAndNotMadeWhenTheyCannotBe)
{
    auto ledger = open();
    ASSERT_TRUE(ledger);
    ManualClock clock;
    const QUuid run = QUuid::createUuid();
    // By position these become the entry's purpose, host, framework, url, query and run. The
    // framework's name is also stored as the method.
    const FrameworkRequest search { LedgerEntry::Purpose::places,
                                    u"Apple Maps"_s,
                                    u"MapKit"_s,
                                    u"MKLocalSearch, the area a place names"_s,
                                    u"Lyon"_s,
                                    run };
    // Returns the entry it wrote as pending, which has to be passed on to finishFrameworkCall so
    // that the result line gets the same id.
    const auto pending = QCoro::waitFor(beginFrameworkCall(*ledger, search, clock));
    ASSERT_TRUE(pending.hasValue());
    EXPECT_TRUE(lines(path()).value(0).contains("\"failure\":\"leaving this computer;"));
    ASSERT_TRUE(
        QCoro::waitFor(finishFrameworkCall(*ledger, *pending, SendFailure(EgressError::TimedOut {}))));

    // Has an empty query and no run, and is finished below without a failure, the plain success
    // beside the timeout above.
    const FrameworkRequest forecast {
        LedgerEntry::Purpose::weather, u"Weather"_s, u"WeatherKit"_s, u"weather"_s, QString(), std::nullopt
    };
    const auto second = QCoro::waitFor(beginFrameworkCall(*ledger, forecast, clock));
    ASSERT_TRUE(second.hasValue());
    ASSERT_TRUE(QCoro::waitFor(finishFrameworkCall(*ledger, *second, std::nullopt)));

    const QList<LedgerEntry> held = QCoro::waitFor(ledger->heldEntries());
    ASSERT_EQ(held.size(), 2);
    // Takes its id from the pending entry, since ids are made inside the call. The clock is never
    // advanced, so the time can be compared as well.
    LedgerEntry expected { pending->id,
                           clock.wallNow(),
                           LedgerEntry::Purpose::places,
                           u"Apple Maps"_s,
                           u"MKLocalSearch, the area a place names"_s,
                           u"MapKit"_s,
                           u"Lyon"_s,
                           0,
                           0,
                           std::nullopt,
                           run,
                           u"timed out"_s,
                           std::nullopt,
                           u"MapKit"_s };
    EXPECT_EQ(held[0], expected);
    // An empty query is stored as none and not as an empty text.
    EXPECT_EQ(held[1].query, std::nullopt); // nothing was sent
    EXPECT_EQ(held[1].failure, std::nullopt);
    EXPECT_EQ(held[1].framework, u"WeatherKit"_s);
    EXPECT_EQ(lines(path()).size(), 4);

    // With no room left the pending line fails, and the caller gets an error in place of an entry,
    // which tells it not to make the call.
    const testing::FileSizeLimit full { rlim_t(QFileInfo(path()).size()) };
    const auto refused = QCoro::waitFor(beginFrameworkCall(*ledger, search, clock));
    ASSERT_FALSE(refused.hasValue());
    EXPECT_TRUE(refused.error().sentence().startsWith(
        u"Nothing was sent because the network ledger cannot be written: The network ledger could not be written: "_s));
    EXPECT_EQ(refused.error().toolFailure().kind, ToolFailure::Kind::precondition);
}

// A plain file stands where a folder is needed, so the folder cannot be created and the system's
// reason ends up in the sentence.
TEST_F(EgressLedgerTest, SaysWhyItCannotOpen)
{
    const QString blocker = folder.filePath(u"file"_s);
    QFile(blocker).open(QIODevice::WriteOnly);
    const auto failed = EgressLedger::open(blocker + u"/egress-ledger.jsonl"_s);
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().sentence(),
              u"The network ledger at "_s + blocker
                  + u"/egress-ledger.jsonl could not be opened: Not a directory"_s);
}

// Opens the ledger in a child process, so that an open that blocks is seen (and ended) instead of
// holding the test: the child's exit status, or none when it was still waiting after five seconds.
std::optional<int> openInChild(const QString &path, const QString &expectedSentence)
{
    // Just a number can come back through an exit status, so the child compares the sentence
    // itself and reports 0 for the expected refusal. It leaves through _exit, which skips the
    // parent's exit handlers and buffered output that the fork copied.
    const pid_t child = ::fork();
    if (child == 0) {
        const auto opened = EgressLedger::open(path);
        ::_exit(!opened && opened.error().sentence() == expectedSentence ? 0 : 1);
    }
    // 500 rounds of 10 milliseconds make the five seconds. WNOHANG lets waitpid return at once
    // while the child still runs.
    for (int waited = 0; waited < 500; ++waited) {
        int status = 0;
        // A child ended by a signal has no exit status and gives -1, which differs both from a
        // wrong answer and from one that never came.
        if (::waitpid(child, &status, WNOHANG) == child)
            return WIFEXITED(status) ? std::optional<int>(WEXITSTATUS(status)) : std::optional<int>(-1);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    // By now the child has been killed and waited for, so no process is left behind.
    return std::nullopt;
}

// Opening a FIFO for writing waits until a reader turns up, and /dev/null accepts every write and
// keeps none. The first would hang the caller, the second would make requests look recorded.
TEST_F(EgressLedgerTest, AFifoOrADeviceAtThePathIsRefusedAtOnceAndNothingIsSent)
{
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path()).path()));
    const QString refused
        = u"The network ledger at "_s + path() + u" could not be opened: it is not a regular file"_s;
    struct Case {
        const char *what;
        std::function<bool()> make;
    };
    // The lambdas below capture this by reference, so it has to live as long as the table does.
    const QByteArray native = QFile::encodeName(path());
    const Case cases[] = {
        { "a FIFO", [&] { return ::mkfifo(native.constData(), 0600) == 0; } },
        { "a link to a device", [&] { return ::symlink("/dev/null", native.constData()) == 0; } },
    };
    for (const Case &each : cases) {
        // Clears what the row before left, as mkfifo and symlink fail on an existing path. For the
        // link this removes the link and not the device. In the first round there is nothing to
        // remove, so the result is not checked.
        QFile::remove(path());
        ASSERT_TRUE(each.make()) << each.what;
        EXPECT_EQ(openInChild(path(), refused), std::optional<int>(0)) << each.what;
    }
}

} // namespace
} // namespace orvane::gate
