/*
 * Loads the recorded health points for each time span and turns them into a chart and a written
 * summary. load() asks the record for one span after another, the chosen one first, and keeps
 * their bucketed points and summaries in m_ready. The span on display is copied to m_shown, from
 * which chart(), sentence() and emptyNote() work. A change to what is shown raises m_version
 * before shownChanged is emitted. Averages are weighted by the seconds each point covers, so gaps
 * in the record do not pull them down.
 */
#include "OrvaneMachineUI/Health/HealthHistoryModel.h"

#include "OrvaneDesign/Chart/ChartKit.h"
#include "OrvaneDesign/Flight/TrashFlight.h"
#include "OrvaneMachineUI/Health/VitalsWords.h"
#include "OrvaneSpec/HealthServices/HealthRecordReading.h"
#include "OrvaneSpec/Library/WhenWords.h"

#include <QPointer>
#include <QVariantList>

#include <algorithm>
#include <cmath>
#include <map>

namespace orvane::machineui {

namespace Span {

QString title(HistorySpan span)
{
    switch (span) {
    case HistorySpan::hour:
        return QStringLiteral("Hour");
    case HistorySpan::day:
        return QStringLiteral("Day");
    case HistorySpan::week:
        return QStringLiteral("Week");
    case HistorySpan::month:
        return QStringLiteral("Month");
    }
    return {};
}

// In seconds. A month is a fixed 30 days (30 * 86400 = 2592000), not a calendar month. load() and
// chart() both subtract this from the end moment, so the points asked for and the time axis cover
// the same stretch.
double window(HistorySpan span)
{
    switch (span) {
    case HistorySpan::hour:
        return 3600;
    case HistorySpan::day:
        return 86400;
    case HistorySpan::week:
        return 604800;
    case HistorySpan::month:
        return 2592000;
    }
    return 0;
}

// In seconds, and wider for longer spans, which keeps the number of buckets moderate: 3600 / 60 =
// 60 for the hour, 288 for the day, 168 for the week and 180 for the month. bucketed() divides by
// it, so it must stay above zero.
double bucketWidth(HistorySpan span)
{
    switch (span) {
    case HistorySpan::hour:
        return 60;
    case HistorySpan::day:
        return 300;
    case HistorySpan::week:
        return 3600;
    case HistorySpan::month:
        return 14400;
    }
    return 60;
}

} // namespace Span

// Weights each value by its point's seconds: 60 s at 0.2 and 30 s at 0.8 give (12 + 24) / 90 =
// 0.4, not 0.5. The peaks are plain maxima, whatever time their points cover.
std::optional<HealthSummary> HealthSummary::of(const QList<HealthPoint> &points)
{
    HealthSummary summary;
    double cpu = 0;
    double memory = 0;
    double pressure = 0;
    std::map<QString, double> apps;
    for (const HealthPoint &point : points) {
        summary.covered += point.seconds;
        cpu += point.cpu * point.seconds;
        memory += point.memory * point.seconds;
        pressure += point.pressureShare * point.seconds;
        summary.cpuPeak = std::max(summary.cpuPeak, point.cpuPeak);
        summary.memoryPeak = std::max(summary.memoryPeak, point.memoryPeak);
        for (const HealthPoint::App &app : point.apps)
            apps[app.name] += point.seconds * app.cpu;
    }
    // Guards the divisions below: no points, or points that cover no time, give no summary. The
    // negated form refuses a NaN sum too.
    if (!(summary.covered > 0))
        return std::nullopt;
    summary.cpu = cpu / summary.covered;
    summary.memory = memory / summary.covered;
    summary.pressureShare = pressure / summary.covered;
    QList<HealthPoint::App> ranked;
    // Divides by the whole covered time, not by the time the app was seen: an app at 30 for 20 s
    // out of 60 s counts as 10.
    for (const auto &[name, total] : apps)
        ranked.append({ name, total / summary.covered, 0, std::nullopt });
    std::stable_sort(ranked.begin(), ranked.end(), [](const HealthPoint::App &a, const HealthPoint::App &b) {
        if (a.cpu != b.cpu)
            return a.cpu > b.cpu;
        return a.name < b.name;
    });
    // The floor of 5 applies after the cut to three, so the list may be shorter or empty.
    // sentence() leaves out "Busiest" when it is empty.
    for (const HealthPoint::App &app : ranked.mid(0, 3))
        if (app.cpu >= 5.0)
            summary.busiest.append(app);
    return summary;
}

HealthHistoryModel::HealthHistoryModel(std::shared_ptr<HealthRecordReading> record, Now now, QObject *parent)
    : QObject(parent)
    , m_record(std::move(record))
    , m_now(std::move(now))
{
}

HealthHistoryModel::~HealthHistoryModel() = default;

// A span that is already loaded is shown at once from m_ready. Otherwise m_shown keeps the earlier
// data until load() reaches the new span, and the change is announced all the same.
void HealthHistoryModel::setSpan(HistorySpan span)
{
    if (m_span == span)
        return;
    m_span = span;
    emit spanChanged();
    if (m_ready.contains(span)) {
        setShown(m_ready.value(span));
    } else {
        ++m_version;
        emit shownChanged();
    }
}

// Ignores a number that is no case of HistorySpan; let through, it would give a window of 0.
void HealthHistoryModel::setSpanIndex(int span)
{
    if (allCases<HistorySpan>().contains(HistorySpan(span)))
        setSpan(HistorySpan(span));
}

void HealthHistoryModel::setShown(const HistoryShown &shown)
{
    if (m_shown == shown)
        return;
    m_shown = shown;
    ++m_version;
    emit shownChanged();
}

void HealthHistoryModel::setFirst(std::optional<QDateTime> first)
{
    if (m_first == first)
        return;
    m_first = std::move(first);
    ++m_version;
    emit shownChanged();
}

// Goes one way: nothing here sets m_loaded back, so a repeated load() does not return the sentence
// to "Reading the record".
void HealthHistoryModel::setLoaded()
{
    if (m_loaded)
        return;
    m_loaded = true;
    emit loadedChanged();
    ++m_version;
    emit shownChanged();
}

QCoro::Task<> HealthHistoryModel::load()
{
    if (!m_record) {
        setLoaded();
        co_return;
    }
    // The model may be destroyed while a read is awaited, so `self` is tested after each co_await
    // before a member is touched. The local shared pointer keeps the record alive even then.
    QPointer<HealthHistoryModel> self(this);
    const std::shared_ptr<HealthRecordReading> record = m_record;
    // Taken once, so that every span ends at the same moment however long the reads take.
    const QDateTime end = m_now();
    const std::optional<QDateTime> first = co_await record->firstDate();
    if (!self)
        co_return;
    QList<HistorySpan> order { m_span };
    for (HistorySpan span : allCases<HistorySpan>())
        if (span != order.first())
            order.append(span);
    for (HistorySpan span : order) {
        const QList<HealthPoint> points
            = co_await record->points(end.addMSecs(-qint64(Span::window(span) * 1000)), end);
        if (!self)
            co_return;
        const HistoryShown shown { span, end, bucketed(points, Span::bucketWidth(span)),
                                   HealthSummary::of(points) };
        m_ready.insert(span, shown);
        // m_span is read afresh, since it may have changed during the wait. Results for other
        // spans are only stored, for setSpan() to show later.
        if (span == m_span) {
            setShown(shown);
            setFirst(first);
            // Comes last, so that on a first load the sentence keeps saying the record is being
            // read until the points and the first date are both set.
            setLoaded();
        }
    }
}

void HealthHistoryModel::startLoad()
{
    // Dropping a QCoro task does not cancel its coroutine: load() runs on after this returns.
    [[maybe_unused]] QCoro::Task<> running = load();
}

// Compares each point with the last bucket only, so the points must come in time order.
QList<HistoryPoint> HealthHistoryModel::bucketed(const QList<HealthPoint> &points, double width)
{
    struct Bucket {
        double start = 0;
        double covered = 0;
        double cpu = 0;
        double memory = 0;
    };
    QList<Bucket> buckets;
    for (const HealthPoint &point : points) {
        const double seconds = double(point.start.toMSecsSinceEpoch()) / 1000.0;
        // Edges are whole multiples of the width since the epoch, not counted from the start of
        // the span, so a point falls into the same bucket at each load. At width 300, second 1000
        // gives floor(3.33) * 300 = 900.
        const double start = std::floor(seconds / width) * width;
        if (buckets.isEmpty() || buckets.last().start != start)
            buckets.append({ start, 0, 0, 0 });
        Bucket &bucket = buckets.last();
        bucket.covered += point.seconds;
        bucket.cpu += point.cpu * point.seconds;
        bucket.memory += point.memory * point.seconds;
    }
    QList<HistoryPoint> out;
    int segment = 0;
    std::optional<double> previous;
    for (const Bucket &bucket : buckets) {
        if (!(bucket.covered > 0))
            continue;
        // Neighbouring buckets start one width apart, and a single missing one makes that two, so
        // 1.5 separates the cases without comparing doubles exactly. At width 300, the starts 0,
        // 300 and 900 give segments 0, 0 and 1.
        if (previous && bucket.start - *previous > 1.5 * width)
            ++segment;
        previous = bucket.start;
        out.append({ QDateTime::fromMSecsSinceEpoch(qint64(bucket.start * 1000), QTimeZone::utc()),
                     bucket.cpu / bucket.covered, bucket.memory / bucket.covered, segment });
    }
    return out;
}

QString HealthHistoryModel::sentence() const
{
    std::optional<HealthSummary> summary;
    std::optional<QDateTime> end;
    if (m_shown) {
        summary = m_shown->summary;
        end = m_shown->end;
    }
    return HistorySummary::sentence(summary, shownSpan(), m_first, m_loaded, end);
}

// Gives a text only once loading is done and there are no points to draw.
QString HealthHistoryModel::emptyNote() const
{
    if (!m_loaded || (m_shown && !m_shown->points.isEmpty()))
        return {};
    return HistorySummary::emptyNote(shownSpan());
}

QString HealthHistoryModel::spanTitle(int span) const
{
    return Span::title(HistorySpan(span));
}

QVariantMap HealthHistoryModel::chart(double width, double height) const
{
    namespace chart = design::Chart;
    const HistorySpan span = shownSpan();
    // With nothing shown yet the axis ends at the present moment, so the marks can still be worked
    // out.
    const QDateTime end = m_shown ? m_shown->end : m_now();
    const QDateTime from = end.addMSecs(-qint64(Span::window(span) * 1000));
    const chart::Scale x { double(from.toMSecsSinceEpoch()) / 1000.0,
                           double(end.toMSecsSinceEpoch()) / 1000.0, 0, width };
    // Flipped, because y grows downwards on screen: 0 percent lies at `height`, 100 at the top.
    const chart::Scale y { 0, 100, height, 0 };

    // One entry per segment, processor samples first and memory second. Drawing each separately
    // leaves the gaps open.
    std::map<int, std::pair<QList<chart::Sample>, QList<chart::Sample>>> segments;
    if (m_shown)
        for (const HistoryPoint &point : m_shown->points) {
            const double at = double(point.start.toMSecsSinceEpoch()) / 1000.0;
            segments[point.segment].first.append({ at, point.cpu * 100 });
            segments[point.segment].second.append({ at, point.memory * 100 });
        }
    const auto toList = [](const QList<QPointF> &points) {
        QVariantList out;
        for (const QPointF &point : points)
            out.append(point);
        return out;
    };
    // A run of one bucket (the first minutes of a record, or a few minutes between two gaps) is drawn
    // across its bucket, and at least 3 points wide, so that it shows at every span.
    const double lone = std::max(3.0, std::abs(x(x.domainFrom + Span::bucketWidth(span)) - x(x.domainFrom)));
    QVariantList cpuLines;
    QVariantList cpuAreas;
    QVariantList memoryLines;
    for (const auto &[segment, series] : segments) {
        // The QVariant wrapper matters: appending a bare QVariantList would add its points one by
        // one to the outer list and merge the runs.
        cpuLines.append(QVariant(toList(chart::polyline(series.first, x, y, lone))));
        cpuAreas.append(QVariant(toList(chart::area(series.first, x, y, 0, lone))));
        memoryLines.append(QVariant(toList(chart::polyline(series.second, x, y, lone))));
    }

    const WhenWords words(QTimeZone::systemTimeZone(), QLocale());
    chart::TimeStep step;
    // A skeleton, not a fixed format: "j" asks for the locale's own hour style. The hour and day
    // spans keep it.
    const char16_t *pattern = u"jm";
    switch (span) {
    case HistorySpan::hour:
        step = { chart::TimeStep::Unit::minute, 10 };
        break;
    case HistorySpan::day:
        step = { chart::TimeStep::Unit::hour, 4 };
        break;
    case HistorySpan::week:
        step = { chart::TimeStep::Unit::day, 1 };
        pattern = u"EEE";
        break;
    case HistorySpan::month:
        step = { chart::TimeStep::Unit::day, 5 };
        pattern = u"MMMd";
        break;
    }
    QVariantList xMarks;
    for (const QDateTime &mark : chart::timeMarks(from, end, step, words.zone()))
        xMarks.append(QVariantMap { { QStringLiteral("x"), x(double(mark.toMSecsSinceEpoch()) / 1000.0) },
                                    { QStringLiteral("label"), words.skeleton(pattern, mark) } });
    QVariantList yMarks;
    for (int value : { 0, 50, 100 })
        yMarks.append(QVariantMap {
            { QStringLiteral("y"), y(value) },
            { QStringLiteral("label"), QString(QString::number(value) + QStringLiteral("%")) } });
    return { { QStringLiteral("cpuLines"), cpuLines },
             { QStringLiteral("cpuAreas"), cpuAreas },
             { QStringLiteral("memoryLines"), memoryLines },
             { QStringLiteral("xMarks"), xMarks },
             { QStringLiteral("yMarks"), yMarks },
             { QStringLiteral("label"),
               QString(QStringLiteral("History of the processor and memory over the past ")
                       + toString(span)) } };
}

namespace HistorySummary {

QString percent(double share, const QLocale &locale)
{
    return VitalsWords::percent(share * 100, locale);
}

QString sentence(const std::optional<HealthSummary> &summary, HistorySpan span,
                 const std::optional<QDateTime> &first, bool loaded, const std::optional<QDateTime> &end,
                 const QLocale &locale, const QTimeZone &zone)
{
    if (!loaded)
        return QStringLiteral("Reading the record\u2026");
    // A missing date counts as young. Both tests are needed: 28 s covered in a record begun 30 s
    // ago reads "No record yet", but 28 s in one begun days ago goes on to the summary.
    const bool youngRecord = !first || !end || first->secsTo(*end) < 60;
    if (summary && summary->covered < 60 && youngRecord)
        return QStringLiteral("No record yet: ") + design::AppName::value()
            + QStringLiteral(" began keeping it less than a minute ago, and keeps it while it is open.");
    if (summary) {
        const QString cpu = percent(summary->cpu, locale);
        const QString peak = percent(summary->cpuPeak, locale);
        // Compares the written texts, not the numbers, so a peak that reads the same as the
        // average is not mentioned.
        QString text = QStringLiteral("Processor ") + cpu + QStringLiteral(" on average")
            + (peak == cpu ? QStringLiteral(".")
                           : QStringLiteral(", briefly up to ") + peak + QStringLiteral("."));
        text += QStringLiteral(" Memory ") + percent(summary->memory, locale) + QStringLiteral(" in use");
        text += summary->pressureShare >= 0.005 ? QStringLiteral(", under pressure ")
                + percent(summary->pressureShare, locale) + QStringLiteral(" of the time.")
                                                : QStringLiteral(", never under pressure.");
        if (!summary->busiest.isEmpty()) {
            QStringList names;
            for (const HealthPoint::App &app : summary->busiest)
                names.append(app.name);
            text += QStringLiteral(" Busiest: ") + names.join(QStringLiteral(", ")) + QStringLiteral(".");
        }
        // Small gaps are tolerated: an hour counts as whole from 3240 s, so 3300 s adds nothing,
        // while 1800 s adds how long was recorded.
        if (summary->covered < 0.9 * Span::window(span)) {
            // A record of less than a minute in an older record still says "1 min", not "0 min".
            const QString written = VitalsWords::duration(
                std::max(summary->covered, 60.0), VitalsWords::Units::daysHoursMinutes, false, 2, locale);
            text += QStringLiteral(" Recorded for ") + (written.isEmpty() ? QStringLiteral("part") : written)
                + QStringLiteral(" of it.");
        }
        return text;
    }
    // From here on there is no summary: either no first date is known, or the record exists but
    // has no covered time in this span.
    if (!first)
        return QStringLiteral("Kept on this computer only.");
    return QStringLiteral("The record begins ") + WhenWords(zone, locale).dayAndTime(*first, false)
        + QStringLiteral(", and holds nothing for this span.");
}

QString emptyNote(HistorySpan span)
{
    return QStringLiteral("Nothing recorded over the past ") + toString(span) + QStringLiteral(" yet. ")
        + design::AppName::value() + QStringLiteral(" keeps this record while it is open.");
}

} // namespace HistorySummary

} // namespace orvane::machineui
