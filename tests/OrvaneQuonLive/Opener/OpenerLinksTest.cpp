/*
 * Checks the links the opener hands to other programs: places in Maps, web pages, searches,
 * support mail and the desktop's settings. The tests of hand-overs put a fake workspace behind the
 * opener and read from its list of acts what was really asked of it. Maps, pages and searches need
 * a recorder, which is called before the workspace; without one they are refused as offline, and
 * if it fails nothing is opened. The last two tests call the static link builders and the naming
 * of the browser, with no workspace involved.
 */
#include "OrvaneQuonLive/Opener/Opener.h"
#include "tests/Support/FakeWorkspace.h"
#include "tests/Support/FifoWatch.h"
#include "tests/Support/HomeBuilder.h"

#include <QCoroTask>

#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace orvane;
using namespace orvane::live;
using orvane::testing::FakeWorkspace;

namespace {

using Places = QList<Opener::MapPlace>;

// The opener starts with no recorders, which is its offline state; a test that wants hand-overs
// calls recordInto first.
class OpenerLinksTest : public ::testing::Test {
protected:
    // The test and the opener share one workspace, so a browser set later by the test reaches the
    // opener and its acts can be read back.
    void SetUp() override { opener.workspace = workspace; }

    // Recorders that keep what they were given, or fail.
    void recordInto(bool fail)
    {
        // Captured by value in each recorder, because this local is gone by the time the opener
        // calls them.
        const auto answer = [fail]() -> Expected<Done, QString> {
            if (fail)
                return unexpected(QStringLiteral("disk full"));
            return Done {};
        };
        // The text is noted before the answer is given, so a failing recorder still shows that it
        // was asked.
        opener.recordHandOver = [this, answer](QString text) -> QCoro::Task<Expected<Done, QString>> {
            recorded.append("place " + text);
            co_return answer();
        };
        opener.recordPageOpened
            = [this, answer](QString address, QString browser) -> QCoro::Task<Expected<Done, QString>> {
            recorded.append("page " + address + " in " + browser);
            co_return answer();
        };
        opener.recordSearch = [this, answer](QString text) -> QCoro::Task<Expected<Done, QString>> {
            recorded.append("search " + text);
            co_return answer();
        };
    }

    // Turns success and failure into one text, so a single comparison checks both whether it
    // worked and what the person is told.
    static QString result(const Expected<Done, Opener::Failure> &outcome)
    {
        return outcome ? QStringLiteral("done") : Opener::sentence(outcome.error());
    }

    // The place is an index into the found places; none means all of them together.
    QString maps(const QString &query, const Places &found, std::optional<qsizetype> place)
    {
        return result(QCoro::waitFor(opener.openInMaps(query, found, place)));
    }

    std::shared_ptr<FakeWorkspace> workspace = std::make_shared<FakeWorkspace>();
    Opener opener;
    QStringList recorded;
};

TEST_F(OpenerLinksTest, WithoutRecordersMapsPagesAndSearchesAreRefusedAsOffline)
{
    EXPECT_EQ(maps("cafés", { { "Café", 48.8566, 2.3522 } }, 0),
              "Orvane is offline, so it does not open Maps.");
    EXPECT_EQ(result(QCoro::waitFor(opener.openPage("https://example.com/"))),
              "Orvane is offline, so it does not open web pages.");
    EXPECT_EQ(result(QCoro::waitFor(opener.openSearch("cats"))),
              "Orvane is offline, so it does not open a search.");
    // Mail and the desktop's settings need no ledger line.
    EXPECT_EQ(result(QCoro::waitFor(opener.openSupportMail(Support::Kind::feedback, "1.2", "Debian 12"))),
              "done");
    EXPECT_EQ(result(QCoro::waitFor(opener.openSystemSettings(
                  "x-apple.systempreferences:com.apple.LoginItems-Settings.extension"))),
              "done");
    EXPECT_EQ(result(QCoro::waitFor(opener.openSystemSettings("https://example.com/"))),
              "Only the desktop's settings open from here.");
    // Two acts for six requests: the refused ones, with the web address passed off as a settings
    // link among them, never reached the workspace.
    ASSERT_EQ(workspace->acts.size(), 2);
    EXPECT_TRUE(workspace->acts[0].startsWith("mail mailto:"));
    EXPECT_EQ(workspace->acts[1],
              "settings x-apple.systempreferences:com.apple.LoginItems-Settings.extension");
}

TEST_F(OpenerLinksTest, ALedgerThatCannotBeWrittenStopsTheHandOver)
{
    recordInto(true);
    EXPECT_EQ(maps("cafés", { { "Café", 48.8566, 2.3522 } }, std::nullopt),
              "The network ledger could not be written, so Maps was not opened.");
    EXPECT_EQ(result(QCoro::waitFor(opener.openPage("https://example.com/"))),
              "The network ledger could not be written, so the page was not opened.");
    EXPECT_EQ(result(QCoro::waitFor(opener.openSearch("cats"))),
              "The network ledger could not be written, so the search was not opened.");
    // All three were put to the recorder and none to the workspace, which shows that recording
    // comes first.
    EXPECT_EQ(recorded.size(), 3);
    EXPECT_TRUE(workspace->acts.isEmpty());
}

TEST_F(OpenerLinksTest, RecordsThenHandsOverPlacesPagesAndSearches)
{
    recordInto(false);
    const Places paris { { "Paris", 48.8566, 2.3522 } };
    EXPECT_EQ(maps("city", paris, 0), "done");
    // With no place chosen the query is the label and the middle of the places is the point: (10 +
    // 11) / 2 = 10.5 and (20 - 21) / 2 = -0.5. The link then has sll where a single chosen place
    // has ll.
    EXPECT_EQ(maps("two cafés", { { "A", 10, 20 }, { "B", 11, -21 } }, std::nullopt), "done");
    // The list has one place, so index 1 is past its end and -1 before its start. These two and
    // the empty list are refused before recording: the record below has no line for them.
    EXPECT_EQ(maps("city", paris, 1), "There is no place to show in Maps.");
    EXPECT_EQ(maps("city", paris, -1), "There is no place to show in Maps.");
    EXPECT_EQ(maps("city", {}, std::nullopt), "There is no place to show in Maps.");

    // The blanks around the address are dropped and the scheme is put in small letters before it
    // is recorded and opened. No browser is set yet, so the record says "The browser".
    EXPECT_EQ(result(QCoro::waitFor(opener.openPage("  HTTPS://example.com/a?b=c \n"))), "done");
    workspace->browser = QUrl::fromLocalFile("/Applications/Firefox.app");
    EXPECT_EQ(result(QCoro::waitFor(opener.openPage("https://example.com/"))), "done");
    EXPECT_EQ(result(QCoro::waitFor(opener.openSearch(" cats & dogs \n"))), "done");

    EXPECT_EQ(
        recorded,
        (QStringList { "place Paris (48.856600,2.352200)", "place two cafés (around 10.500000,-0.500000)",
                       "page https://example.com/a?b=c in The browser",
                       "page https://example.com/ in Firefox", "search cats & dogs" }));
    EXPECT_EQ(workspace->acts,
              (QStringList { "maps maps://?q=Paris&ll=48.856600,2.352200",
                             "maps maps://?q=two%20caf%C3%A9s&sll=10.500000,-0.500000",
                             "page https://example.com/a?b=c", "page https://example.com/",
                             "search x-web-search://?cats%20%26%20dogs" }));
}

TEST_F(OpenerLinksTest, BuildsOnlyPlainSecurePageLinksAndEncodedSearches)
{
    // An address needs https in any case of letters and a host, and may carry no user name, with
    // or without a password. Blanks around it are allowed, a blank inside the host is not.
    const struct {
        const char *address;
        bool accepted;
    } pages[] = {
        { "https://example.com/path", true },
        { "  https://example.com  ", true },
        { "HTTPS://EXAMPLE.com", true },
        { "http://example.com", false },
        { "https:///nohost", false },
        { "https://user@example.com", false },
        { "https://user:pw@example.com", false },
        { "https://exa mple.com", false },
        { "ftp://example.com", false },
        { "", false },
    };
    for (const auto &page : pages)
        EXPECT_EQ(Opener::pageLink(QString::fromUtf8(page.address)).has_value(), page.accepted)
            << page.address;

    // Each of + = ? # & has a meaning in a link, so they are percent-encoded to stay part of the
    // searched text.
    EXPECT_EQ(Opener::searchLink("a+b=c?#d&e")->toEncoded(), "x-web-search://?a%2Bb%3Dc%3F%23d%26e");
    EXPECT_EQ(Opener::searchLink(" \n\t "), std::nullopt);
    // A single place with none chosen is still worded as "around", with the query "q" and not the
    // name "Paris".
    EXPECT_EQ(Opener::mapsLink("q", { { "Paris", 48.8566, 2.3522 } }, std::nullopt)->description,
              "q (around 48.856600,2.352200)");
}

TEST_F(OpenerLinksTest, NamesTheBrowserByItsDesktopEntry)
{
    orvane::testing::HomeBuilder apps;
    // The Name line differs from the file's name, so the answer shows that the entry was read.
    apps.file("firefox-esr.desktop",
              QByteArray("[Desktop Entry]\nType=Application\nName=Firefox ESR\nExec=firefox-esr %u\n"));
    ASSERT_TRUE(apps.ok());
    EXPECT_EQ(Opener::browserName(QUrl::fromLocalFile(apps.path("firefox-esr.desktop"))), "Firefox ESR");
    EXPECT_EQ(Opener::browserName(QUrl::fromLocalFile("/Applications/Safari.app")), "Safari");
    EXPECT_EQ(Opener::browserName(std::nullopt), "The browser");

    // A FIFO put at the entry's name is named by its file, and never waited on.
    const QString pipe = apps.path("pipe.desktop");
    // Opening a FIFO for reading normally blocks until something opens it for writing, and nothing
    // here does.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const orvane::test::FifoWatch watch({ pipe });
    EXPECT_EQ(Opener::browserName(QUrl::fromLocalFile(pipe)), "pipe");
    EXPECT_FALSE(watch.released()) << "the entry's FIFO was opened waiting for a writer";
}

} // namespace
