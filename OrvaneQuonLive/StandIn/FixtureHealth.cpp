/*
 * Invents a working-hours load history and stores it in a health record at two grains, quarter
 * hours and minutes. points() walks the time slots and picks a profile from the local time of
 * each, and pointOf() turns that profile into figures. seed() runs points() once for each grain
 * with the same end time, so both series tell the same story where they overlap.
 */
#include "OrvaneQuonLive/StandIn/FixtureHealth.h"

#include "OrvaneSpec/Json/JsonFile.h"
#include "OrvaneVitals/HealthRecord.h"

#include <QDir>
#include <QFile>

namespace orvane::live {

namespace {

constexpr quint64 fixtureMebibyte = 1'048'576;
constexpr quint64 gibibyte = 1024 * fixtureMebibyte;
constexpr qint64 quarterSeconds = 900;
constexpr qint64 minuteSeconds = 60;
constexpr qint64 quarterSpan = 691'200; // 8 days
constexpr qint64 minuteSpan = 90'000; // 25 hours

HealthPoint::App app(const char *name, double cpu, quint64 memory)
{
    return { QString::fromUtf8(name), cpu, memory, std::nullopt };
}

enum class Profile { quiet, afternoon, spike };

// The profile sets the figures and apps; pressure and swap are set for the afternoon alone and
// otherwise keep the defaults of HealthPoint.
HealthPoint pointOf(Profile profile, const QDateTime &start, qint64 step)
{
    HealthPoint point;
    point.start = start;
    point.seconds = double(step);
    const auto figures = [&point](double cpu, double cpuPeak, double memory, double memoryPeak) {
        point.cpu = cpu;
        point.cpuPeak = cpuPeak;
        point.memory = memory;
        point.memoryPeak = memoryPeak;
    };
    switch (profile) {
    case Profile::quiet:
        figures(0.12, 0.25, 0.6, 0.64);
        point.apps = { app("Google Chrome", 35, 2 * gibibyte), app("Mail", 2, 256 * fixtureMebibyte) };
        break;
    case Profile::afternoon:
        figures(0.3, 0.45, 0.86, 0.9);
        point.pressure = VitalsSnapshot::Pressure::warning;
        point.pressureShare = 1.0;
        point.swapBytes = 2 * gibibyte;
        point.apps = { app("Xcode", 80, 5 * gibibyte), app("Google Chrome", 35, 3 * gibibyte) };
        break;
    case Profile::spike:
        figures(0.92, 1.0, 0.7, 0.74);
        point.apps = { app("Xcode", 610, 3 * gibibyte), app("Google Chrome", 30, 2 * gibibyte) };
        break;
    }
    return point;
}

} // namespace

QList<HealthPoint> FixtureHealth::points(const QDateTime &from, const QDateTime &to, qint64 step,
                                         const QTimeZone &zone)
{
    QList<HealthPoint> points;
    const qint64 first = from.toSecsSinceEpoch();
    // Rounds up to a multiple of the step, which must be above zero. With first 1000 and step 900,
    // the division gives 900, which is too early, so the slot becomes 1800. A negative first is
    // already rounded up: -1000 gives -900.
    qint64 slot = first / step * step; // division rounds toward zero
    if (slot < first)
        slot += step;
    // Yesterday is counted back from `to` in the given zone, not from the clock.
    const QDate yesterday = to.toTimeZone(zone).date().addDays(-1);
    // A slot must end by `to`: the slot at 2700 with step 900 is kept for end 3600 and left out
    // for 3599.
    for (const qint64 end = to.toSecsSinceEpoch(); slot + step <= end; slot += step) {
        const QDateTime start = QDateTime::fromSecsSinceEpoch(slot, Qt::UTC);
        const QDateTime local = start.toTimeZone(zone);
        const int hour = local.time().hour();
        const int minute = local.time().minute();
        if (hour < 8 || hour > 19)
            continue;
        Profile profile = Profile::quiet;
        // Tested before the afternoon, since hour 15 fits both. Minutes 30 to 44 give fifteen
        // points at the minute grain and, where the zone's offset is in whole quarter hours, one
        // at the quarter grain.
        if (yesterday.isValid() && local.date() == yesterday && hour == 15 && minute >= 30 && minute <= 44)
            profile = Profile::spike;
        else if (hour == 14 || hour == 15)
            profile = Profile::afternoon;
        points.append(pointOf(profile, start, step));
    }
    return points;
}

// The arguments are taken by value because the coroutine still needs them after it has been
// suspended.
QCoro::Task<Expected<FixtureHealth::Seeded, ToolFailure>> FixtureHealth::seed(QString folder, QDateTime now,
                                                                              QTimeZone zone)
{
    vitals::HealthRecord record(folder);
    // Refusing before makeFolder, open and seed keeps made-up points from mixing with a record
    // already there.
    if (QFile::exists(QDir(folder).filePath(QStringLiteral("record.sqlite"))))
        co_return unexpected(ToolFailure {
            ToolFailure::Kind::refused,
            folder
                + QStringLiteral(
                    " already holds a record. A made-up week goes only into a folder with none.") });
    if (const auto made = json::makeFolder(folder); !made)
        co_return unexpected(ToolFailure { ToolFailure::Kind::transient, made.error().sentence() });
    const QList<HealthPoint> quarters = points(now.addSecs(-quarterSpan), now, quarterSeconds, zone);
    // The minute series may miss the spike: when now is 17:00, it starts at 16:00 yesterday
    // (without a clock change), after the spike, which then shows in the quarters alone.
    const QList<HealthPoint> minutes = points(now.addSecs(-minuteSpan), now, minuteSeconds, zone);
    // Points that were never stored are not counted as stored.
    const bool opened = co_await record.open();
    if (!opened)
        co_return unexpected(ToolFailure {
            ToolFailure::Kind::transient,
            folder + QStringLiteral(" could not be opened as a health record, so nothing was stored.") });
    co_await record.seed({}, quarters, minutes);
    co_await record.checkpoint();
    co_return Seeded { quarters.size(), minutes.size() };
}

} // namespace orvane::live
