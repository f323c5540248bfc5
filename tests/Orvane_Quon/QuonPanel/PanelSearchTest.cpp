// The panel's file search and recent downloads over a library that answers when the test says: the
// pause before searching, cancelled and blank searches, the downloads read on start and on each change
// of the folder, and the wait for the first downloads.
#include "Orvane_Quon/QuonPanel/PanelSearch.h"

#include "OrvaneMachineUI/RecentDownloads/RecentDownloads.h"
#include "OrvaneSpec/Concurrency/ManualClock.h"
#include "Orvane_Quon/QuonPanel/PanelSession.h"
#include "Orvane_Quon/QuonPanel/PanelWords.h"
#include "tests/Orvane_Quon/QuonPanel/PanelLibrary.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

namespace orvane::quon {
namespace {

using namespace std::chrono_literals;

FileItem searchFile(const QString &name)
{
    FileItem file;
    file.name = name;
    file.path = QStringLiteral("/home/ann/Downloads/") + name;
    return file;
}

template <typename Done> bool searchSettle(Done done)
{
    QElapsedTimer waited;
    waited.start();
    while (!done()) {
        if (waited.elapsed() > 20000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

// Moves the clock one step and runs the sleepers it woke.
void searchAdvance(ManualClock &clock, std::chrono::milliseconds step)
{
    clock.advance(step);
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

TEST(PanelSearchTest, SearchesTheTrimmedTextAfterAPauseInTyping)
{
    PanelLibrary library;
    ManualClock clock;
    PanelSearch search(library, QStringLiteral("/home/ann/Downloads"), clock);

    // Two keys 50 ms apart: one search, for the second text, trimmed, after 120 ms.
    search.setText(QStringLiteral(" r"));
    EXPECT_TRUE(search.searching());
    searchAdvance(clock, 50ms);
    search.setText(QStringLiteral(" re\t"));
    searchAdvance(clock, 119ms);
    EXPECT_TRUE(library.asked.isEmpty());
    searchAdvance(clock, 1ms);
    ASSERT_TRUE(searchSettle([&] { return library.searches.size() == 1; }));
    EXPECT_EQ(library.asked, QStringList { QStringLiteral("re/8") });
    library.answer({ searchFile(QStringLiteral("report.pdf")) });
    ASSERT_TRUE(searchSettle([&] { return !search.searching(); }));
    EXPECT_EQ(search.found(), QList<FileItem> { searchFile(QStringLiteral("report.pdf")) });
    EXPECT_FALSE(search.searching());

    // The same text again cancels nothing that was published and waits 120 ms anew.
    search.setText(QStringLiteral(" re\t"));
    EXPECT_TRUE(search.searching());
    searchAdvance(clock, 120ms);
    ASSERT_TRUE(searchSettle([&] { return library.searches.size() == 1; }));
    EXPECT_EQ(library.asked.size(), 2);

    // Cleared while the answer is on its way: the late answer is dropped.
    search.setText(QString());
    EXPECT_TRUE(search.found().isEmpty());
    EXPECT_FALSE(search.searching());
    library.answer({ searchFile(QStringLiteral("late.pdf")) });
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    EXPECT_TRUE(search.found().isEmpty());

    // Spaces and tabs only ask nothing.
    search.setText(QStringLiteral(" \t "));
    searchAdvance(clock, 500ms);
    EXPECT_EQ(library.asked.size(), 2);
    EXPECT_FALSE(search.searching());

    // A line break is not trimmed.
    search.setText(QStringLiteral("a\n"));
    searchAdvance(clock, 120ms);
    ASSERT_TRUE(searchSettle([&] { return library.searches.size() == 1; }));
    EXPECT_EQ(library.asked.last(), QStringLiteral("a\n/8"));
    library.answer({});
    ASSERT_TRUE(searchSettle([&] { return !search.searching(); }));
}

// A sentence whose search lists nothing whatever the files (a word that leaves files out, which nothing
// read) says so where "No files match." would stand, until a search lists files again.
TEST(PanelSearchTest, ASearchThatListsNothingBecauseOfItsSentenceSaysWhy)
{
    PanelLibrary library;
    const QString line = QStringLiteral("The word “not” could not be read, so nothing is listed.");
    library.listsNothing.insert(QStringLiteral("pdfs not in Downloads"), line);
    ManualClock clock;
    PanelSearch search(library, QStringLiteral("/home/ann/Downloads"), clock);
    const auto placeholder = [&] {
        return PanelWords::placeholder(search.text(), search.searching(), search.loaded(),
                                       search.listsNothingBecause());
    };
    const struct {
        const char *typed;
        QList<FileItem> answer;
        QString shown;
    } steps[] = {
        { "pdfs not in Downloads", {}, line },
        { "pdfs in Downloads",
          { searchFile(QStringLiteral("report.pdf")) },
          QStringLiteral("No files match.") },
        { "pdfs not in Downloads", {}, line },
        { "tax forms", {}, QStringLiteral("No files match.") },
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.typed);
        const qsizetype before = library.asked.size();
        search.setText(QString::fromUtf8(step.typed));
        searchAdvance(clock, 120ms);
        ASSERT_TRUE(
            searchSettle([&] { return library.asked.size() == before + 1 && !library.searches.empty(); }));
        library.answer(step.answer);
        ASSERT_TRUE(searchSettle([&] { return !search.searching(); }));
        EXPECT_EQ(search.found(), step.answer);
        EXPECT_EQ(placeholder(), step.shown);
    }
}

TEST(PanelSearchTest, ReadsTheDownloadsOnStartAndOnChangesWhileWatched)
{
    PanelLibrary library;
    ManualClock clock;
    QList<FileItem> eleven;
    for (int i = 0; i < 11; ++i)
        eleven.append(searchFile(QStringLiteral("file%1").arg(i)));
    library.folderFiles = eleven;
    {
        machineui::RecentDownloads downloads(library, QStringLiteral("/home/ann/Downloads"));

        downloads.start();
        downloads.start();
        ASSERT_TRUE(searchSettle([&] { return downloads.readings() == 1; }));
        EXPECT_EQ(library.readFolders, QStringList { QStringLiteral("/home/ann/Downloads") })
            << "one first reading";
        EXPECT_EQ(downloads.files(), eleven.first(10));

        // A change with the same files: one more reading, the list untouched.
        int filesSignals = 0;
        QObject::connect(&downloads, &machineui::RecentDownloads::filesChanged, [&] { ++filesSignals; });
        library.folderSignals.publish({});
        ASSERT_TRUE(searchSettle([&] { return downloads.readings() == 2; }));
        EXPECT_EQ(filesSignals, 0);

        // Stopped: changes are not read; started again: read at once.
        downloads.stop();
        library.folderFiles = eleven.mid(5);
        library.folderSignals.publish({});
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        EXPECT_EQ(downloads.readings(), 2);
        EXPECT_EQ(downloads.files(), eleven.first(10));
        downloads.start();
        ASSERT_TRUE(searchSettle([&] { return downloads.readings() == 3; }));
        EXPECT_EQ(downloads.files(), eleven.mid(5));
        EXPECT_EQ(filesSignals, 1);
    }
    // The watch, cancelled by the going object, resumes through the event loop and ends.
    searchAdvance(clock, 0ms);
}

TEST(PanelSearchTest, LoadingWaitsAboutASecondForTheFirstDownloads)
{
    PanelLibrary library;
    ManualClock clock;
    {
        // An empty folder: loaded after 20 checks 50 ms apart.
        PanelSearch search(library, QStringLiteral("/home/ann/Downloads"), clock);
        bool done = false;
        [](PanelSearch &s, bool &finished) -> QCoro::Task<> {
            co_await s.loadDownloads();
            finished = true;
        }(search, done);
        ASSERT_TRUE(searchSettle([&] { return search.downloads().readings() == 1; }));
        for (int i = 0; i < 19; ++i)
            searchAdvance(clock, 50ms);
        EXPECT_FALSE(search.loaded());
        searchAdvance(clock, 50ms);
        ASSERT_TRUE(searchSettle([&] { return done; }));
        EXPECT_TRUE(search.loaded());
        EXPECT_TRUE(search.downloads().isWatching());
    }
    {
        // With files: loaded as soon as the first reading published them.
        library.folderFiles = { searchFile(QStringLiteral("a.zip")) };
        PanelSearch search(library, QStringLiteral("/home/ann/Downloads"), clock);
        bool done = false;
        [](PanelSearch &s, bool &finished) -> QCoro::Task<> {
            co_await s.loadDownloads();
            finished = true;
        }(search, done);
        ASSERT_TRUE(searchSettle([&] { return done; }));
        EXPECT_TRUE(search.loaded());
        EXPECT_EQ(clock.sleeperCount(), 0);
    }
    searchAdvance(clock, 0ms);
}

TEST(PanelSearchTest, WorkOfTheOpenPanelStartsAndEndsWithIt)
{
    PanelLibrary library;
    ManualClock clock;
    {
        PanelSearch search(library, QStringLiteral("/home/ann/Downloads"), clock);
        QList<bool> openFlags;
        std::optional<QDateTime> lastSample;
        int reads = 0;
        PanelSession::Reading reading {
            [&] { return lastSample; },
            [&]() -> QCoro::Task<> {
                ++reads;
                lastSample = clock.wallNow();
                co_return;
            },
        };
        PanelSession session(search, reading, clock, [&](bool open) { openFlags.append(open); });

        session.opened();
        EXPECT_EQ(openFlags, QList<bool> { true });
        EXPECT_EQ(reads, 1) << "the first sample at once";
        EXPECT_TRUE(search.downloads().isWatching());
        searchAdvance(clock, 5s);
        EXPECT_EQ(reads, 2);

        // Another reader's sample 3 seconds old: this pass skips; 5 seconds later it reads again.
        searchAdvance(clock, 2s);
        lastSample = clock.wallNow();
        searchAdvance(clock, 3s);
        EXPECT_EQ(reads, 2);
        searchAdvance(clock, 5s);
        EXPECT_EQ(reads, 3);

        session.closed();
        EXPECT_EQ(openFlags, (QList<bool> { true, false }));
        EXPECT_FALSE(session.isReading());
        EXPECT_FALSE(search.downloads().isWatching());
        searchAdvance(clock, 20s);
        EXPECT_EQ(reads, 3) << "no reading while closed";

        // Reopening starts it all again, and the typed text stays.
        search.setText(QStringLiteral("report"));
        session.opened();
        EXPECT_TRUE(session.isReading());
        EXPECT_TRUE(search.downloads().isWatching());
        EXPECT_EQ(reads, 4);
        EXPECT_EQ(search.text(), QStringLiteral("report"));
        session.closed();
    }
    // The cancelled sleeps resume through the event loop and end.
    searchAdvance(clock, 0ms);
}

} // namespace
} // namespace orvane::quon
