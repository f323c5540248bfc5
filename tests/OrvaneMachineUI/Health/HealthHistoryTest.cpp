// The health history model over a record whose answers the test releases in a chosen order, with a
// fixed clock: buckets and the gaps between them, the summary, an empty record, a span changed while
// a load runs; and the card's sentences in en_US and de_DE.
#include "OrvaneDesign/Flight/TrashFlight.h"
#include "OrvaneMachineUI/Health/HealthHistoryModel.h"
#include "OrvaneSpec/HealthServices/HealthRecordReading.h"

#include <QFuture>
#include <QPromise>
#include <QTest>
#include <QTimeZone>
#include <qcoro/qcorofuture.h>

#include <algorithm>
#include <deque>
#include <gtest/gtest.h>

namespace orvane::machineui {
namespace {

// The fixed "now" of these tests. It is a whole multiple of 300 and 3600 seconds, so offsets such
// as −180 or −7200 relate plainly to the bucket grid, and it falls on 15 January 2027, 08:00 UTC,
// which the last test relies on for the month's name.
const QDateTime historyEnd = QDateTime::fromSecsSinceEpoch(1'800'000'000, QTimeZone::utc());

// Peaks equal the averages in a stored point, so a peak in a summary that differs from the average
// can come from nothing but comparing several points.
HealthPoint stored(qint64 start, double seconds, double cpu, double memory = 0.5,
                   QList<HealthPoint::App> apps = {})
{
    HealthPoint point;
    point.start = QDateTime::fromSecsSinceEpoch(start, QTimeZone::utc());
    point.seconds = seconds;
    point.cpu = cpu;
    point.cpuPeak = cpu;
    point.memory = memory;
    point.memoryPeak = memory;
    point.apps = std::move(apps);
    return point;
}

// Each question waits until the test answers it; questions are logged as the span's window in seconds.
class HeldRecord final : public HealthRecordReading {
public:
    // Windows in the order the model asked for them, answered or not; this is how a test sees
    // which span was read first.
    QList<qint64> asked;
    // Open questions, oldest first. The promise is shared because both this queue and the
    // suspended coroutine in points() hold it: answer() drops the queue's share while the
    // coroutine still needs the result.
    std::deque<std::shared_ptr<QPromise<QList<HealthPoint>>>> waiting;
    std::optional<QDateTime> firstDateAnswer;

    QCoro::Task<QList<HealthPoint>> points(QDateTime from, QDateTime to) override
    {
        asked.append(from.secsTo(to));
        auto promise = std::make_shared<QPromise<QList<HealthPoint>>>();
        promise->start();
        waiting.push_back(promise);
        // Suspends here until answer() finishes the promise. The question is logged and queued
        // before this point, so a test that sees it in the queue can answer it.
        co_return co_await promise->future();
    }
    // Has no co_await, so the first date comes back without being held; a test has just the
    // points() questions to release.
    QCoro::Task<std::optional<QDateTime>> firstDate() override { co_return std::as_const(firstDateAnswer); }

    // Releases the oldest open question. The assertion leaves this function but not the calling
    // test, which is why callers first wait for the queue to fill. The entry is popped before
    // finish(), so a question that follows from the answer joins a queue without the old one.
    void answer(const QList<HealthPoint> &points)
    {
        ASSERT_FALSE(waiting.empty());
        auto promise = waiting.front();
        waiting.pop_front();
        promise->addResult(points);
        promise->finish();
    }
};

// Runs the event loop until the condition holds or ten seconds pass, and returns whether it held.
// Without a running loop the model's coroutines would not go on after an answer.
bool historySettles(const std::function<bool()> &condition)
{
    return QTest::qWaitFor(condition, 10'000);
}

TEST(HealthHistoryTest, BucketsAndTheGapsBetweenThem)
{
    // Rounds down to the 300-second grid so that the offsets below are also offsets within a
    // bucket.
    const qint64 t = 1'800'000'000 - 1'800'000'000 % 300;
    // On the grid, t + 450 falls in the bucket at t + 300, one width after the first, and t + 601
    // in the one at t + 600, two widths after it. In the third case the middle bucket has zero
    // seconds, so its 0.9 counts for nothing and the two left are again two widths apart.
    const struct {
        const char *name;
        QList<HealthPoint> points;
        QList<int> segments;
    } cases[] = {
        { "1.5 widths apart stay in one segment",
          { stored(t, 60, 0.2), stored(t + 450, 60, 0.4) },
          { 0, 0 } },
        { "a little more starts a new one", { stored(t, 60, 0.2), stored(t + 601, 60, 0.4) }, { 0, 1 } },
        { "a bucket without covered time is dropped and leaves a gap",
          { stored(t, 60, 0.2), stored(t + 300, 0, 0.9), stored(t + 600, 60, 0.4) },
          { 0, 1 } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QList<int> segments;
        for (const HistoryPoint &point : HealthHistoryModel::bucketed(c.points, 300))
            segments.append(point.segment);
        EXPECT_EQ(segments, c.segments);
    }
    // Several points in one bucket are weighted by their covered time; the start is on the grid.
    const QList<HistoryPoint> merged
        = HealthHistoryModel::bucketed({ stored(t + 10, 60, 0.1, 0.2), stored(t + 70, 20, 0.5, 0.6) }, 300);
    ASSERT_EQ(merged.size(), 1);
    EXPECT_EQ(merged[0].start.toSecsSinceEpoch(), t);
    // (60 · 0.1 + 20 · 0.5) / 80 = 0.2, and for memory (60 · 0.2 + 20 · 0.6) / 80 = 0.3. A plain
    // mean would give 0.3 and 0.4.
    EXPECT_DOUBLE_EQ(merged[0].cpu, 0.2);
    EXPECT_DOUBLE_EQ(merged[0].memory, 0.3);
}

TEST(HealthHistoryTest, SummaryAndItsBusiestApps)
{
    // A list with no points and one whose points cover zero seconds both give no summary, as there
    // is no covered time to divide by.
    EXPECT_FALSE(HealthSummary::of({}));
    EXPECT_FALSE(HealthSummary::of({ stored(0, 0, 0.5) }));
    const auto app = [](const char *name, double cpu) {
        return HealthPoint::App { name, cpu, 0, std::nullopt };
    };
    // Notes averages 4.99 and is left out, while Zoom gets in at 5.0. Safari and Mail tie at 20
    // and come in the reverse of their order here, which shows that the names settle the tie.
    const auto summary = HealthSummary::of({
        stored(0, 60, 0.1, 0.5, { app("Safari", 20), app("Mail", 20), app("Notes", 4.99) }),
        stored(60, 60, 0.3, 0.7, { app("Safari", 20), app("Mail", 20), app("Notes", 4.99), app("Zoom", 10) }),
    });
    ASSERT_TRUE(summary);
    EXPECT_DOUBLE_EQ(summary->covered, 120);
    EXPECT_DOUBLE_EQ(summary->cpu, 0.2);
    // The peak is the largest of the points' peaks, not their weighted mean.
    EXPECT_DOUBLE_EQ(summary->cpuPeak, 0.3);
    EXPECT_DOUBLE_EQ(summary->memoryPeak, 0.7);
    QStringList names;
    for (const HealthPoint::App &busy : summary->busiest)
        names.append(busy.name);
    EXPECT_EQ(names, (QStringList { "Mail", "Safari", "Zoom" })) << "ties by name; Zoom averages 5.0";
    // Zoom is in one of the two minutes, and the missing one counts as zero: 10 · 60 / 120 = 5.0,
    // not 10.
    EXPECT_EQ(summary->busiest[2].cpu, 5.0);
}

TEST(HealthHistoryTest, AnEmptyRecordAndNoRecord)
{
    auto record = std::make_shared<HeldRecord>();
    HealthHistoryModel model(record, [] { return historyEnd; });
    model.startLoad();
    // One answer for each of the four spans. The model asks the next question after the last is
    // answered, so the queue has to be awaited anew in every round.
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(historySettles([&] { return !record->waiting.empty(); }));
        record->answer({});
    }
    ASSERT_TRUE(historySettles([&] { return model.loaded(); }));
    EXPECT_EQ(record->asked, (QList<qint64> { 86400, 3600, 604800, 2592000 })) << "the chosen span first";
    // An empty read is still published: shown() holds a value with no points and no summary,
    // unlike the model without a record below, where shown() itself is empty.
    ASSERT_TRUE(model.shown());
    EXPECT_TRUE(model.shown()->points.isEmpty());
    EXPECT_FALSE(model.shown()->summary);
    EXPECT_FALSE(model.first());
    EXPECT_EQ(model.sentence(), "Kept on this computer only.");
    EXPECT_EQ(model.emptyNote(),
              "Nothing recorded over the past day yet. " + design::AppName::value()
                  + " keeps this record while it is open.");

    // With no record there is nothing to await, so loaded() is true straight after startLoad(),
    // without running the event loop.
    HealthHistoryModel without(nullptr, [] { return historyEnd; });
    without.startLoad();
    EXPECT_TRUE(without.loaded());
    EXPECT_FALSE(without.shown());
}

// The first minutes of a record fill one bucket of the day (five minutes): the chart draws it across its
// bucket (at least 3 points wide), where a run of one point drew nothing and the Day view stayed empty
// while its sentence said what was recorded.
TEST(HealthHistoryTest, TheFirstMinutesOfARecordShowInEverySpan)
{
    auto record = std::make_shared<HeldRecord>();
    record->firstDateAnswer = historyEnd.addSecs(-180);
    HealthHistoryModel model(record, [] { return historyEnd; });
    model.startLoad();
    // Three minutes in a row right before the end. On the five-minute grid they all start within
    // the bucket at 1'800'000'000 − 300, so the day has one bucket to draw.
    const QList<HealthPoint> minutes { stored(1'800'000'000 - 180, 60, 0.4),
                                       stored(1'800'000'000 - 120, 60, 0.5),
                                       stored(1'800'000'000 - 60, 60, 0.6) };
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(historySettles([&] { return !record->waiting.empty(); }));
        record->answer(minutes);
    }
    ASSERT_TRUE(historySettles([&] { return model.loaded(); }));
    for (const HistorySpan span :
         { HistorySpan::hour, HistorySpan::day, HistorySpan::week, HistorySpan::month }) {
        SCOPED_TRACE(toString(span).toStdString());
        // All four spans have been read by now, so the switch needs no further answer and the
        // chart can be taken at once.
        model.setSpan(span);
        const QVariantMap chart = model.chart(600, 100);
        for (const char *series : { "cpuLines", "cpuAreas", "memoryLines" }) {
            const QVariantList runs = chart.value(QString::fromLatin1(series)).toList();
            // A series is a list of runs, each a list of points. Minutes without a gap must give
            // exactly one run, and the assertion guards the runs[0] below.
            ASSERT_EQ(runs.size(), 1) << series;
            QList<double> xs;
            for (const QVariant &point : runs[0].toList())
                xs.append(point.toPointF().x());
            ASSERT_GE(xs.size(), 2) << series;
            // Measured between the extremes rather than from first to last point, so it also holds
            // for an outline that returns to where it began.
            EXPECT_GE(*std::max_element(xs.cbegin(), xs.cend()) - *std::min_element(xs.cbegin(), xs.cend()),
                      3.0)
                << series;
        }
    }
}

TEST(HealthHistoryTest, ASpanChangedDuringALoadIsPublishedWhenItsOwnReadReturns)
{
    auto record = std::make_shared<HeldRecord>();
    record->firstDateAnswer = historyEnd.addDays(-3);
    HealthHistoryModel model(record, [] { return historyEnd; });
    // Chosen before the load starts, so the week is the first span asked for.
    model.setSpan(HistorySpan::week);
    EXPECT_FALSE(model.shown()) << "nothing read yet";
    model.startLoad();
    ASSERT_TRUE(historySettles([&] { return record->waiting.size() == 1; }));
    model.setSpan(HistorySpan::hour);
    // Two hours before the end: inside the week but outside the hour, so this point belongs to the
    // week's read alone.
    record->answer({ stored(1'800'000'000 - 7200, 60, 0.5) }); // the week
    // answer() emptied the queue, so a size of one means that the next question has arrived and
    // the week's answer has been taken in.
    ASSERT_TRUE(historySettles([&] { return record->waiting.size() == 1; }));
    EXPECT_FALSE(model.loaded()) << "the week is no longer chosen: not published";
    EXPECT_FALSE(model.shown());
    // The hour is asked for right after the week because it is the span chosen by then; publishing
    // depends on this answer, not on all four.
    record->answer({ stored(1'800'000'000 - 600, 60, 0.25) }); // the hour
    ASSERT_TRUE(historySettles([&] { return model.loaded(); }));
    EXPECT_EQ(model.shown()->span, HistorySpan::hour);
    EXPECT_EQ(model.first(), historyEnd.addDays(-3));
    // Answered without a wait, so the third question has to be in the queue already when loaded()
    // turns true.
    record->answer({});
    ASSERT_TRUE(historySettles([&] { return record->waiting.size() == 1; }));
    record->answer({});
    // Switching back to the week shows its earlier read at once.
    model.setSpan(HistorySpan::week);
    // The week's answer was kept although it was not published when it came, so no new question is
    // needed here.
    EXPECT_EQ(model.shown()->span, HistorySpan::week);
    EXPECT_EQ(model.shown()->points.size(), 1);
}

TEST(HealthHistoryTest, SummarySentences)
{
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QLocale german(QLocale::German, QLocale::Germany);
    // The peak of 0.204 rounds to the same 20% as the average, so no peak is named, and the 0.004
    // under pressure rounds to 0% and reads as never.
    HealthSummary full { 86400, 0.2, 0.204, 0.5, 0.6, 0.004, {} };
    // 3000 seconds are 50 minutes, or 83% of the hour, little enough for the sentence to say how
    // much was recorded. The pressure share of 0.005 is the smallest that shows as 1%.
    HealthSummary busy { 3000,
                         0.2,
                         0.6,
                         0.5,
                         0.6,
                         0.005,
                         { { "Safari", 30, 0, {} }, { "Mail", 10, 0, {} }, { "Zoom", 6, 0, {} } } };
    // 59 seconds are told as "1 min". The same summary serves two cases: a first date 30 seconds
    // back replaces all figures by the "No record yet" sentence, while one two days back lets them
    // stand.
    const HealthSummary young { 59, 0.2, 0.2, 0.5, 0.5, 0, {} };
    const QDateTime old = historyEnd.addDays(-2);
    const QString app = design::AppName::value();
    // Not being loaded wins over a summary that is present. With the German locale the words stay
    // English, but a no-break space goes before the percent sign.
    const struct {
        const char *name;
        std::optional<HealthSummary> summary;
        HistorySpan span;
        std::optional<QDateTime> first;
        bool loaded;
        QLocale locale;
        QString sentence;
    } cases[] = {
        { "not loaded", full, HistorySpan::day, old, false, english, "Reading the record\u2026" },
        { "a peak that rounds to the average", full, HistorySpan::day, old, true, english,
          "Processor 20% on average. Memory 50% in use, never under pressure." },
        { "busy, part of the hour", busy, HistorySpan::hour, old, true, english,
          "Processor 20% on average, briefly up to 60%. Memory 50% in use, under pressure 1% of the time. "
          "Busiest: "
          "Safari, Mail, Zoom. Recorded for 50 min of it." },
        { "in German", busy, HistorySpan::hour, old, true, german,
          "Processor 20\u00A0% on average, briefly up to 60\u00A0%. Memory 50\u00A0% in use, under pressure "
          "1\u00A0% of the time. Busiest: Safari, Mail, Zoom. Recorded for 50 mins of it." },
        { "a record younger than a minute", young, HistorySpan::day, historyEnd.addSecs(-30), true, english,
          "No record yet: " + app
              + " began keeping it less than a minute ago, and keeps it while it is open." },
        { "an older record that barely covers the span", young, HistorySpan::day, old, true, english,
          "Processor 20% on average. Memory 50% in use, never under pressure. Recorded for 1 min of it." },
        { "nothing at all", std::nullopt, HistorySpan::week, std::nullopt, true, english,
          "Kept on this computer only." },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The end and the time zone are passed in, so no sentence depends on the machine's clock
        // or zone. Standard strings make a failed comparison print as readable text.
        EXPECT_EQ(HistorySummary::sentence(c.summary, c.span, c.first, c.loaded, historyEnd, c.locale,
                                           QTimeZone::utc())
                      .toStdString(),
                  c.sentence.toStdString());
    }
    // Exactly nine tenths of the day counts as covering it, so the "Recorded for" part is left out
    // at the limit itself.
    full.covered = 0.9 * 86400;
    EXPECT_FALSE(
        HistorySummary::sentence(full, HistorySpan::day, old, true, historyEnd, english, QTimeZone::utc())
            .contains("Recorded for"));
    // No summary but a known first date: the sentence tells when the record begins. The date is 13
    // January, and its month is in English even with the German locale; the rest of its format is
    // left open.
    const QString begins = HistorySummary::sentence(std::nullopt, HistorySpan::hour, old, true, historyEnd,
                                                    german, QTimeZone::utc());
    EXPECT_TRUE(begins.startsWith("The record begins "));
    EXPECT_TRUE(begins.endsWith(", and holds nothing for this span."));
    EXPECT_TRUE(begins.contains("January")) << begins.toStdString();
}

} // namespace
} // namespace orvane::machineui
