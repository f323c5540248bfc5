// Removals seen outside the panel: which changes of a step fly to the Trash, which put-back changes fly
// out of one (the Mac's Trash folders and the desktop's), the delay of the flight back and its end with
// the flier, runs left to another flier, and the pictures of many files stacked.
#include "OrvaneAgentUI/Panel/WindowFlights.h"

#include "OrvaneMachineUI/Runs/RunModel.h"
#include "tests/OrvaneMachineUI/RunTestEngine.h"
#include "tests/OrvaneMachineUI/RunTestRecords.h"
#include "tests/Support/EventSettle.h"
#include "tests/Support/QtPrinting.h"

#include <QElapsedTimer>
#include <QTest>

#include <gtest/gtest.h>

namespace orvane::agentui {
namespace {

Change flightsChange(Change::Kind kind, const QString &path, std::optional<QString> from = std::nullopt)
{
    Change change = test::runTestChange(1, kind, path);
    change.from = std::move(from);
    return change;
}

// Flights over one window at (100, 50) on screen, with the Trash at (700, 880), that record what flew.
struct FlightsWorld {
    QObject window;
    design::FlightSpots spots { [this](QObject *shown) -> std::optional<design::FlightSpots::WindowPlace> {
        if (shown != &window)
            return std::nullopt;
        return design::FlightSpots::WindowPlace { QPointF(100, 50), 0 };
    } };
    WindowFlights flights;
    QList<std::pair<int, bool>> told;
    QList<QList<design::TrashFlight::Item>> flown;

    FlightsWorld()
    {
        flights.spots = &spots;
        flights.trash = [] { return std::optional(QPointF(700, 880)); };
        flights.onFlight = [this](int count, bool back) { told.append({ count, back }); };
        flights.flier
            = [this](const QList<design::TrashFlight::Item> &items, bool, QPointF) { flown.append(items); };
    }
    void show(const QString &path, int row) { spots.note(path, &window, QRectF(10, 10 + 20 * row, 16, 16)); }
};

TEST(WindowFlightsTest, StepsFlyTheirTrashedFilesAndPutBacksFlyOutOfATrash)
{
    EngineEvent step { QUuid::createUuid(), 1, QDateTime::currentDateTimeUtc(), Lane::binder,
                       engineEvent::StepFinished { 0,
                                                   true,
                                                   {},
                                                   { flightsChange(Change::Kind::trashed, "/home/a/x.pdf"),
                                                     flightsChange(Change::Kind::moved, "/home/a/y.pdf"),
                                                     flightsChange(Change::Kind::trashed, "x.txt") },
                                                   10 } };
    EXPECT_EQ(WindowFlights::trashedPaths(step), QStringList { "/home/a/x.pdf" });
    std::get<engineEvent::StepFinished>(step.kind).ok = false;
    EXPECT_EQ(WindowFlights::trashedPaths(step), QStringList {}) << "a failed step flies nothing";

    const struct {
        const char *from;
        bool counts;
    } froms[] = {
        { "/Users/a/.Trash/x.pdf", true },
        { "/Volumes/Disk/.Trashes/501/y.mov", true },
        { "/Users/a/.Trash-old/z", false },
        { "/home/a/.local/share/Trash/files/z", true },
        { "/media/disk/.Trash-1000/files/z", true },
        { "/media/disk/.Trash-x/files/z", false },
        { "/home/a/Trash/z", false },
        { "/home/a/Documents/z", false },
    };
    for (const auto &f : froms) {
        const QList<Change> changes { flightsChange(Change::Kind::moved, "/home/a/z",
                                                    QString::fromUtf8(f.from)) };
        EXPECT_EQ(WindowFlights::restoredPaths(changes).size(), f.counts ? 1 : 0) << f.from;
    }
    EXPECT_EQ(WindowFlights::restoredPaths({ flightsChange(Change::Kind::moved, "/home/a/z") }),
              QStringList {})
        << "no former place";
}

TEST(WindowFlightsTest, FlightsFollowTheModelWithTheirDelaysAndSkips)
{
    // Destroyed last: lets the tasks the model's teardown ended finish.
    struct Settle {
        ~Settle() { test::runTestSettle(); }
    } settle;
    test::RunTestEngine engine;
    ManualClock clock;
    machineui::RunModel model(engine, clock);
    FlightsWorld world;
    world.flights.watch(model);
    QUuid skipped = QUuid::createUuid();
    world.flights.skips = [&](QUuid run) { return run == skipped; };
    world.show("/home/a/x.pdf", 0);

    // A step of a run flies at once; of a skipped run, not at all; a path shown nowhere, not at all.
    const auto trashStep = [](QUuid run, const QString &path) {
        return EngineEvent { run, 1, QDateTime::currentDateTimeUtc(), Lane::binder,
                             engineEvent::StepFinished {
                                 0, true, {}, { flightsChange(Change::Kind::trashed, path) }, 10 } };
    };
    model.onEvent(trashStep(QUuid::createUuid(), "/home/a/x.pdf"));
    model.onEvent(trashStep(skipped, "/home/a/x.pdf"));
    model.onEvent(trashStep(QUuid::createUuid(), "/home/a/unseen.pdf"));
    ASSERT_EQ(world.flown.size(), 1);
    EXPECT_EQ(world.flown[0][0].frame, QRectF(110, 60, 16, 16));
    EXPECT_EQ(world.told, (QList<std::pair<int, bool>> { { 1, false } }));

    // A put back flies 0.35 s after it is reported, not at once.
    const QList<Change> back { flightsChange(Change::Kind::moved, "/home/a/x.pdf", "/home/a/.Trash/x.pdf") };
    QElapsedTimer since;
    since.start();
    model.onPutBack(QUuid::createUuid(), back);
    model.onPutBack(skipped, back);
    EXPECT_EQ(world.flown.size(), 1);
    EXPECT_TRUE(test::settleUntil([&] { return world.flown.size() == 2; }));
    EXPECT_GE(since.elapsed(), WindowFlights::backAfterMs);
    EXPECT_EQ(world.told.last(), std::pair(1, true));
    QTest::qWait(WindowFlights::backAfterMs + 50);
    EXPECT_EQ(world.flown.size(), 2) << "the skipped run's put back never flies";

    // Dropped before the time, the flights object flies nothing back; the model's hand-overs do nothing.
    auto gone = std::make_unique<FlightsWorld>();
    gone->show("/home/a/x.pdf", 0);
    gone->flights.watch(model);
    int goneFlights = 0;
    gone->flights.flier = [&](const QList<design::TrashFlight::Item> &, bool, QPointF) { ++goneFlights; };
    model.onPutBack(QUuid::createUuid(), back);
    gone.reset();
    QTest::qWait(WindowFlights::backAfterMs + 50);
    model.onEvent(trashStep(QUuid::createUuid(), "/home/a/x.pdf"));
    EXPECT_EQ(goneFlights, 0);
}

TEST(WindowFlightsTest, ManyFilesFlyTwelveAndAStack)
{
    FlightsWorld world;
    QStringList paths;
    for (int i = 0; i < 20; ++i) {
        paths.append(QStringLiteral("/home/a/%1.png").arg(i));
        world.show(paths.last(), i);
    }
    world.flights.fly(paths, false);
    EXPECT_EQ(world.told, (QList<std::pair<int, bool>> { { 20, false } }));
    ASSERT_EQ(world.flown.size(), 1);
    EXPECT_EQ(world.flown[0].size(), 13);

    // Without a Trash to fly to, nothing flies and nobody is told.
    FlightsWorld nowhere;
    nowhere.show(paths.first(), 0);
    nowhere.flights.trash = [] { return std::optional<QPointF>(); };
    nowhere.flights.fly(paths, false);
    EXPECT_TRUE(nowhere.told.isEmpty());
    EXPECT_TRUE(nowhere.flown.isEmpty());
}

} // namespace
} // namespace orvane::agentui
