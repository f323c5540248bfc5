#include "HomeLibrary/Catalog.h"

#include "HomeLibrary/Spotlight.h"
#include "OrvaneSpec/Concurrency/ManualClock.h"
#include "tests/Support/HomeBuilder.h"

#include <QFile>
#include <QSet>

#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>

using namespace orvane::library;
using orvane::Clock;
using orvane::ManualClock;
using orvane::testing::HomeBuilder;

namespace {

struct Found {
    QStringList paths;
    Reading reading;
};

Found find(Catalog &catalog, const Rule &rule, const Place &place)
{
    Found found;
    found.reading = catalog.find(rule, place, 1'000'000, std::nullopt,
                                 [&](const Facts &f) { found.paths.append(f.path); });
    return found;
}

void fill(HomeBuilder &home)
{
    home.file("Documents/a.txt", QByteArray("a"))
        .file("Documents/sub/b.txt", QByteArray("b"))
        .file("Downloads/c.pdf", QByteArray("c"))
        .file("Applications/tool.desktop", QByteArray("[Desktop Entry]\nType=Application\nName=T\nExec=t\n"));
}

// 3,000 files in 50 folders: a walk long enough to be shared by readers started together.
void fillLarge(HomeBuilder &home)
{
    for (int i = 0; i < 3000; ++i)
        home.file(QStringLiteral("Documents/d%1/f%2.txt").arg(i % 50).arg(i), QByteArray("x"));
}

} // namespace

TEST(Catalog, keepsWalksForSixtySecondsAndForgetsThemOnChanges)
{
    HomeBuilder home;
    fill(home);
    ASSERT_TRUE(home.ok());
    ManualClock clock;
    Catalog catalog(LibraryScope(home.root(), QStringList {}), {}, clock);

    const Found first = find(catalog, Rule::all({}), Place::home());
    EXPECT_TRUE(first.paths.contains(home.path("Documents/sub/b.txt")));
    EXPECT_EQ(first.reading, (Reading { true, true, false }));
    EXPECT_EQ(catalog.walksMade(), 1);
    // This computer keeps no index: though the index may be asked, no root is probed and no verdict
    // is written, at the first reading or any later one.
    ASSERT_FALSE(orvane::library::spotlight::hasIndex());
    EXPECT_TRUE(catalog.indexVerdicts().isEmpty());

    // A folder below the home folder is read from the home folder's kept walk.
    clock.advance(std::chrono::milliseconds(59'999));
    const Found inside = find(catalog, Rule::all({}), Place::folder(home.path("Documents")));
    EXPECT_EQ(catalog.walksMade(), 1);
    QStringList insidePaths = inside.paths;
    insidePaths.sort();
    EXPECT_EQ(insidePaths.join(u'|').toStdString(),
              QStringList({ home.path("Documents"), home.path("Documents/a.txt"), home.path("Documents/sub"),
                            home.path("Documents/sub/b.txt") })
                  .join(u'|')
                  .toStdString());

    clock.advance(std::chrono::milliseconds(1)); // exactly 60 s old: walked again
    find(catalog, Rule::all({}), Place::home());
    EXPECT_EQ(catalog.walksMade(), 2);

    catalog.forgetWalks();
    find(catalog, Rule::all({}), Place::home());
    EXPECT_EQ(catalog.walksMade(), 3);

    const Found missed = find(catalog, Rule::term("a"), Place::home());
    EXPECT_TRUE(missed.reading.missedContents);
    EXPECT_TRUE(catalog.indexVerdicts().isEmpty());
}

TEST(Catalog, placesFoldersChildrenAndApps)
{
    HomeBuilder home;
    fill(home);
    ASSERT_TRUE(home.ok());
    CatalogOptions options;
    options.useSpotlight = false;
    Catalog catalog(LibraryScope(home.root(), QStringList { home.path("Applications") }), options);

    const Found nowhere = find(catalog, Rule::all({}), Place::folder(home.path("Nowhere")));
    EXPECT_TRUE(nowhere.paths.isEmpty());
    EXPECT_EQ(nowhere.reading, (Reading { true, false, false }));
    EXPECT_EQ(catalog.walksMade(), 0);

    const Found children = find(catalog, Rule::term("b"), Place::children(home.path("Documents")));
    EXPECT_EQ(children.paths, QStringList { home.path("Documents/sub") });
    EXPECT_EQ(children.reading, (Reading { true, false, true }));

    const Found unlistable = find(catalog, Rule::all({}), Place::children(home.path("Nowhere")));
    EXPECT_TRUE(unlistable.paths.isEmpty());
    EXPECT_EQ(unlistable.reading, (Reading { true, false, false }));

    const Found apps = find(catalog, Rule::app(), Place::apps());
    EXPECT_EQ(apps.paths,
              QStringList { home.path("Applications/tool.desktop") }); // once, though walked twice
    EXPECT_TRUE(catalog.indexVerdicts().isEmpty());
}

// The kept walk holds what the walk handed on, each item once and in the walk's order, past the size
// in which it is gathered.
TEST(Catalog, aKeptWalkHoldsEveryItemTheWalkHandedOnInItsOrder)
{
    HomeBuilder home;
    for (int i = 0; i < 4200; ++i)
        home.file(QStringLiteral("Documents/d%1/f%2.txt").arg(i % 50).arg(i), QByteArray(i % 7, 'x'));
    ASSERT_TRUE(home.ok());
    ManualClock clock;
    const LibraryScope scope(home.root(), QStringList {});
    std::vector<Facts> walked;
    ASSERT_TRUE(DiskWalk(scope, 1'000'000, clock.monotonicNow() + std::chrono::hours(1), 1, clock)
                    .run(home.root(), [&](Facts &&facts) { walked.push_back(std::move(facts)); }));
    ASSERT_EQ(walked.size(), size_t(4200 + 50 + 1));
    CatalogOptions options;
    options.walkThreads = 1;
    Catalog catalog(scope, options, clock);
    std::vector<Facts> kept;
    catalog.find(Rule::all({}), Place::home(), 1'000'000, std::nullopt,
                 [&](const Facts &facts) { kept.push_back(facts); });
    EXPECT_EQ(catalog.walksMade(), 1);
    ASSERT_EQ(kept.size(), walked.size());
    for (size_t i = 0; i < kept.size(); ++i)
        ASSERT_EQ(kept[i], walked[i]) << i << " " << kept[i].path.toStdString();
}

TEST(Catalog, thePersonsOwnDesktopEntriesInAHiddenFolderAreApps)
{
    HomeBuilder home;
    fill(home);
    home.file(".local/share/applications/mine.desktop",
              QByteArray("[Desktop Entry]\nType=Application\nName=Mine\nExec=mine\n"))
        .file(".local/share/other/hidden.desktop",
              QByteArray("[Desktop Entry]\nType=Application\nName=H\nExec=h\n"));
    ASSERT_TRUE(home.ok());
    CatalogOptions options;
    options.useSpotlight = false;
    // The hidden folder first, as the default folders name flatpak's exports first.
    Catalog catalog(
        LibraryScope(home.root(),
                     QStringList { home.path(".local/share/applications"), home.path("Applications") }),
        options);

    // One walk hands each path once: a reading of the home alone remembers none of those it handed on.
    const Found all = find(catalog, Rule::all({}), Place::home());
    EXPECT_EQ(all.paths.size(), 8); // the four files and the four folders they are in
    EXPECT_EQ(QSet<QString>(all.paths.cbegin(), all.paths.cend()).size(), 8);
    EXPECT_EQ(catalog.pathsRemembered(), 0);

    // The walk of the home does not enter hidden folders; the admitted one is walked of its own, and
    // what the two walks handed on is remembered.
    const Found apps = find(catalog, Rule::app(), Place::apps());
    EXPECT_EQ(apps.paths,
              (QStringList { home.path(".local/share/applications/mine.desktop"),
                             home.path("Applications/tool.desktop") }));
    EXPECT_EQ(catalog.pathsRemembered(), 2);
}

TEST(Catalog, readersOfOneRootShareOneWalk)
{
    HomeBuilder home;
    fillLarge(home);
    ASSERT_TRUE(home.ok());
    // Time stands still: the walk's deadline is not what this checks, and a slow machine must not cut
    // the walk short.
    ManualClock clock;
    Catalog catalog(LibraryScope(home.root(), QStringList {}), {}, clock);
    QList<Found> results(4);
    std::vector<std::thread> readers;
    for (int r = 0; r < 4; ++r)
        readers.emplace_back([&, r] {
            results[r]
                = find(catalog, Rule::all({}), r % 2 ? Place::home() : Place::folder(home.path("Documents")));
        });
    for (std::thread &reader : readers)
        reader.join();
    EXPECT_EQ(catalog.walksMade(), 1);
    EXPECT_EQ(results[0].paths, results[2].paths);
    EXPECT_EQ(results[1].paths, results[3].paths);
    EXPECT_EQ(results[1].paths.size(), 3000 + 50 + 1);
}

TEST(LibraryTrace, linesAndSilence)
{
    HomeBuilder home;
    home.folder("logs");
    ASSERT_TRUE(home.ok());
    bool made = false;
    spotlight::traceTo(QString(), [&] {
        made = true;
        return QStringLiteral("x");
    });
    EXPECT_FALSE(made); // with the trace off the message is never made
    spotlight::traceTo(home.path("missing/trace.txt"), [] { return QStringLiteral("knows /x: false"); });
    EXPECT_FALSE(QFile::exists(home.path("missing/trace.txt")));

    const QString file = home.path("logs/trace.txt");
    spotlight::traceTo(file, [] { return QStringLiteral("knows /h: false"); });
    spotlight::traceTo(file, [] { return QStringLiteral("from disk: [\"/h\"]"); });
    QFile log(file);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = log.readAll().split('\n');
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[2].isEmpty());
    const QList<QByteArray> first = lines[0].split(' ');
    bool number = false;
    EXPECT_GT(first[0].toDouble(&number), 1.7e9);
    EXPECT_TRUE(number);
    EXPECT_EQ(lines[0].mid(first[0].size() + 1), "knows /h: false");
    EXPECT_TRUE(lines[1].endsWith(" from disk: [\"/h\"]"));
}

// A walk made for a reading that does not keep it is not there for the next reading, which walks again
// and keeps its own.
TEST(Catalog, aWalkForAReadingThatDoesNotKeepItIsNotThereForTheNext)
{
    HomeBuilder home;
    fillLarge(home);
    ASSERT_TRUE(home.ok());
    ManualClock clock;
    CatalogOptions options;
    options.useSpotlight = false;
    Catalog catalog(LibraryScope(home.root(), QStringList {}), options, clock);
    const auto findLeaving = [&] {
        QStringList paths;
        catalog.findEach(
            { CatalogQuestion { Rule::all({}), Place::home() } }, 1'000'000, std::nullopt,
            [&](qsizetype, const Facts &f) { paths.append(f.path); }, WalkKeeping::forWaitingReadings);
        return paths;
    };
    const QStringList alone = findLeaving();
    EXPECT_EQ(alone.size(), 3000 + 50 + 1);
    EXPECT_EQ(catalog.walksMade(), 1);
    EXPECT_EQ(find(catalog, Rule::all({}), Place::home()).paths, alone);
    EXPECT_EQ(catalog.walksMade(), 2) << "the walk nothing waited for was not kept";
    EXPECT_EQ(find(catalog, Rule::all({}), Place::home()).paths, alone);
    EXPECT_EQ(catalog.walksMade(), 2) << "a kept walk is used";
}

namespace {

// Still time, and one thread held from its second look at the clock until released: a reading asks the
// time first for its cameras' deadline and next for its walk's, once the walk is in flight, so the walk
// of the reading on that thread waits while others join it.
class HoldingClock final : public Clock {
public:
    void hold(std::thread::id thread)
    {
        const std::lock_guard guard(m_lock);
        m_held = thread;
    }
    void waitUntilHolding() const
    {
        std::unique_lock guard(m_lock);
        m_wake.wait(guard, [this] { return m_holding; });
    }
    void release()
    {
        {
            const std::lock_guard guard(m_lock);
            m_released = true;
        }
        m_wake.notify_all();
    }
    MonotonicTime monotonicNow() const override
    {
        std::unique_lock guard(m_lock);
        if (std::this_thread::get_id() == m_held && ++m_heldLooks >= 2 && !m_released) {
            m_holding = true;
            m_wake.notify_all();
            m_wake.wait(guard, [this] { return m_released; });
        }
        return m_still.monotonicNow();
    }
    QDateTime wallNow() const override { return m_still.wallNow(); }

protected:
    QCoro::Task<bool> sleepFor(std::chrono::milliseconds duration, orvane::CancellationFlag cancel) override
    {
        return m_still.sleep(duration, std::move(cancel));
    }

private:
    ManualClock m_still;
    mutable std::mutex m_lock;
    mutable std::condition_variable m_wake;
    std::thread::id m_held;
    mutable int m_heldLooks = 0;
    mutable bool m_holding = false;
    bool m_released = false;
};

struct Answers {
    QList<QStringList> paths; // by question, in the order handed on
    QList<Reading> readings;
    bool operator==(const Answers &) const = default;
};

Answers findAll(Catalog &catalog, const QList<CatalogQuestion> &questions)
{
    Answers answers;
    answers.paths.resize(questions.size());
    answers.readings = catalog.findEach(questions, 1'000'000, std::nullopt, [&](qsizetype q, const Facts &f) {
        answers.paths[q].append(f.path);
    });
    return answers;
}

} // namespace

// Readings that wait for one walk are answered by the walking reading's pass as each would be by a pass
// of its own: the same files, in the same order, with the same readings, whatever the order in which
// they joined, and those its rules take of the walk's items one by one. The walking reading's questions
// and those of the first two readings to join fit one pass's marks; the last to join does not, and its
// own pass answers it.
TEST(Catalog, readingsThatWaitForOneWalkAreAnsweredByItsPassAsEachAlone)
{
    HomeBuilder home;
    const QStringList names { "photo-%1.jpg",    "clip-%1.MP4",   "stream-%1.ts", "song-%1.mp3",
                              "paper-%1.pdf",    "bundle-%1.zip", "notes-%1.txt", "tool-%1.deb",
                              "app-%1.AppImage", "read-%1.md",    "lib-%1.jar",   "Screenshot %1.png" };
    for (int i = 0; i < 600; ++i)
        home.file(QStringLiteral("Documents/d%1/").arg(i % 20) + names[i % names.size()].arg(i),
                  QByteArray(i % 13, 'x'));
    home.file("Applications/tool.desktop", QByteArray("[Desktop Entry]\nType=Application\nName=T\nExec=t\n"));
    ASSERT_TRUE(home.ok());
    const LibraryScope scope(home.root(), QStringList { home.path("Applications") });

    QList<CatalogQuestion> kinds;
    for (const orvane::LibraryKind kind : orvane::allCases<orvane::LibraryKind>())
        kinds.append({ Rule::kind(kind), kind == orvane::LibraryKind::apps ? Place::apps() : Place::home() });
    const QList<CatalogQuestion> cards {
        { Rule::all({ Rule::size(Rule::Comparison::above, 8), Rule::negation(Rule::folder()) }),
          Place::home() },
        { Rule::any({ Rule::extensions({ "deb" }),
                      Rule::all({ Rule::extensions({ "appimage" }),
                                  Rule::negation(Rule::inside(home.path("Documents/d8"))) }) }),
          Place::home() },
        { Rule::screenshot(), Place::home() },
        { Rule::all({ Rule::kind(orvane::LibraryKind::videos), Rule::size(Rule::Comparison::atMost, 6) }),
          Place::home() },
        { Rule::app(), Place::apps() },
    };
    const QList<CatalogQuestion> inFolders { { Rule::all({}), Place::folder(home.path("Documents/d3")) },
                                             { Rule::extensions({ "txt", "md" }),
                                               Place::folder(home.path("Documents/d6")) } };
    QList<CatalogQuestion> sizes;
    for (int n = 0; n < 20; ++n)
        sizes.append(
            { Rule::size(Rule::Comparison::atLeast, quint64(n % 13)),
              n % 2 ? Place::home() : Place::folder(home.path(QStringLiteral("Documents/d%1").arg(n))) });
    const QList<QList<CatalogQuestion>> sets { kinds, cards, inFolders, sizes };

    QList<Answers> alone;
    for (const QList<CatalogQuestion> &set : sets) {
        ManualClock clock;
        Catalog catalog(scope, {}, clock);
        alone.append(findAll(catalog, set));
        EXPECT_EQ(catalog.passesShared(), 0);
    }
    // Each question's files are those its rule takes of the walk's items one by one, in the walk's order.
    std::vector<Facts> walked;
    {
        ManualClock clock;
        Catalog catalog(scope, {}, clock);
        catalog.find(Rule::all({}), Place::home(), 1'000'000, std::nullopt,
                     [&](const Facts &f) { walked.push_back(f); });
    }
    for (qsizetype s = 0; s < sets.size(); ++s)
        for (qsizetype q = 0; q < sets[s].size(); ++q) {
            const CatalogQuestion &question = sets[s][q];
            QStringList taken;
            for (const Facts &f : walked)
                if ((question.place.which != Place::Case::folder
                     || isSameOrInside(f.path, question.place.path))
                    && question.rule.matches(f))
                    taken.append(f.path);
            ASSERT_FALSE(taken.isEmpty()) << "set " << s << ", question " << q << ": it takes some files";
            EXPECT_EQ(alone[s].paths[q], taken) << "set " << s << ", question " << q;
        }

    HoldingClock clock;
    Catalog catalog(scope, {}, clock);
    QList<Answers> together(sets.size());
    std::vector<std::thread> readers;
    readers.emplace_back([&] {
        clock.hold(std::this_thread::get_id());
        together[0] = findAll(catalog, sets[0]);
    });
    // The others join once the first reading's walk is in flight.
    clock.waitUntilHolding();
    for (qsizetype s = 1; s < sets.size(); ++s)
        readers.emplace_back([&, s] { together[s] = findAll(catalog, sets[s]); });
    while (catalog.readingsWaiting() < int(sets.size()) - 1)
        std::this_thread::yield();
    clock.release();
    for (std::thread &reader : readers)
        reader.join();

    EXPECT_EQ(catalog.walksMade(), 1);
    EXPECT_EQ(catalog.passesShared(), 2);
    for (qsizetype s = 0; s < sets.size(); ++s) {
        ASSERT_EQ(together[s].paths.size(), alone[s].paths.size());
        for (qsizetype q = 0; q < sets[s].size(); ++q)
            EXPECT_EQ(together[s].paths[q], alone[s].paths[q]) << "set " << s << ", question " << q;
        EXPECT_EQ(together[s].readings, alone[s].readings) << "set " << s;
    }
}
