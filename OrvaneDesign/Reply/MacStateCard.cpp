/*
 * Turns one reading of the computer into plain values for QML: gauge shares with their texts, a
 * thinned history, and a short list of busy apps. card() is the entry point and calls the other
 * methods, which keep no state and depend on their arguments alone; card() itself also reads the
 * current time when the history is empty. History lists are taken to run from oldest to newest,
 * since the first and last samples stand for the start and the end. HistoryWords makes the chart's
 * texts from the full history, not from the thinned one.
 */
#include "OrvaneDesign/Reply/MacStateCard.h"

#include "OrvaneDesign/Format/OrvaneFormat.h"

#include <QHash>
#include <QVariantList>

#include <algorithm>
#include <cmath>

namespace orvane::design {

namespace {

// Rounded half away from zero; a reading that is no finite number counts as 0.
qint64 macStateRounded(double value)
{
    // The result of llround() is unspecified for NaN and infinity, hence the test first. 2.5 gives
    // 3 and -2.5 gives -3.
    return std::isfinite(value) ? std::llround(value) : 0;
}

double macStateShare(quint64 part, quint64 whole)
{
    // Both counts become doubles before the division, because an integer division would give 0 for
    // any part below the whole. A whole of zero gives 0 instead of NaN.
    return whole == 0 ? 0 : double(part) / double(whole);
}

template <typename Entry> void busiestFirst(QList<Entry> &entries)
{
    // The stable sort leaves entries with equal load in the order they came in, so ties do not
    // swap places by chance.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry &a, const Entry &b) { return a.cpuPercent > b.cpuPercent; });
}

// The history must not be empty, as first() and last() need an element; spanWords() tests that
// before calling.
qint64 spanSeconds(const QList<VitalsSample> &history)
{
    return macStateRounded(double(history.first().at.msecsTo(history.last().at)) / 1000.0);
}

} // namespace

QList<MacStateCard::BusyApp> MacStateCard::busiestApps(const VitalsSnapshot &snapshot, int limit)
{
    QList<BusyApp> busy;
    if (snapshot.apps && !snapshot.apps->isEmpty()) {
        for (const VitalsSnapshot::AppUsage &app : *snapshot.apps)
            busy.append({ app.pid, app.name, app.cpuPercent });
        busiestFirst(busy);
    } else {
        QList<VitalsSnapshot::Process> processes = snapshot.topProcesses;
        // Sorting before the merge makes the first process met under a name the busiest one, and
        // its pid is the one the merged entry keeps.
        busiestFirst(processes);
        QHash<QString, qsizetype> byName;
        for (const VitalsSnapshot::Process &process : processes) {
            if (const auto found = byName.constFind(process.name); found != byName.cend()) {
                busy[*found].cpuPercent += process.cpuPercent;
                continue;
            }
            // The size before the append is the index the new entry is about to get.
            byName.insert(process.name, busy.size());
            busy.append({ process.pid, process.name, process.cpuPercent });
        }
        // Merging can change the order, so a second sort is needed. With B at 30 and A at 20 and
        // 15, B leads the processes, but A's sum of 35 puts it first among the apps.
        busiestFirst(busy);
    }
    // QList::first(n) needs n within the list, so a negative limit becomes 0 and a large one
    // becomes the size.
    return busy.first(std::clamp(qsizetype(limit), qsizetype(0), busy.size()));
}

bool MacStateCard::showsHistory(const QList<VitalsSample> &history)
{
    // The size test comes first because it guards first() and last(). The span is in milliseconds,
    // and samples in reverse time order give a negative one, which fails too.
    return history.size() >= 2 && history.first().at.msecsTo(history.last().at) >= 10'000;
}

QList<VitalsSample> MacStateCard::thinnedHistory(const QList<VitalsSample> &history, int points)
{
    // Below three points there would be no inner bucket to divide by, so the history comes back
    // whole, as it does when it is already short enough.
    if (points < 3 || history.size() <= points)
        return history;
    const QList<VitalsSample> inner = history.mid(1, history.size() - 2);
    const qsizetype n = inner.size();
    const int buckets = points - 2;
    // With 102 samples and 36 points, 100 inner samples fall into 34 buckets and the step is about
    // 2.94. Bucket 0 then covers indexes 0 and 1, and bucket 1 covers 2 to 4.
    const double step = double(n) / buckets;
    QList<VitalsSample> thinned { history.first() };
    for (int i = 0; i < buckets; ++i) {
        const qsizetype start = qsizetype(i * step);
        // The lower bound of start + 1 keeps a bucket from being empty, so count below is never
        // zero; the upper bound keeps the index inside the list.
        const qsizetype end = std::min(std::max(qsizetype((i + 1) * step), start + 1), n);
        double cpu = 0;
        double memory = 0;
        for (qsizetype j = start; j < end; ++j) {
            cpu += inner[j].cpu;
            memory += inner[j].memory;
        }
        const double count = double(end - start);
        // An averaged point takes the time of its middle sample: for indexes 2 to 4 that is index
        // 3. The remaining readings are not averaged and stay unset.
        thinned.append({ inner[start + (end - start) / 2].at, cpu / count, memory / count, std::nullopt,
                         std::nullopt, std::nullopt });
    }
    thinned.append(history.last());
    return thinned;
}

QString MacStateCard::coresLine(const VitalsSnapshot::CPU &cpu, const QLocale &locale)
{
    qint64 count = qint64(cpu.performanceCores) + cpu.efficiencyCores;
    // With no core kinds reported, eight per-core readings still give "8 cores".
    if (count < 1)
        count = cpu.perCore.size();
    return OrvaneFormat::count(count, QStringLiteral("core"), QStringLiteral("cores"), locale);
}

QString MacStateCard::percent(double share)
{
    return QString::number(macStateRounded(share * 100)) + u'%';
}

QList<MacStateCard::Gauge> MacStateCard::gauges(const VitalsSnapshot &snapshot, const QLocale &locale)
{
    const double memory = macStateShare(snapshot.memory.usedBytes, snapshot.memory.totalBytes);
    // An unknown size must be caught here: 1 minus a share of 0 would draw a full ring. With 125
    // of 500 available the ring shows 0.75 used, while the figure beside it tells what is
    // available.
    const double disk = snapshot.disk.totalBytes == 0
        ? 0
        : 1 - macStateShare(snapshot.disk.availableBytes, snapshot.disk.totalBytes);
    return {
        { snapshot.cpu.total, QStringLiteral("cpu"), QStringLiteral("CPU"), percent(snapshot.cpu.total),
          coresLine(snapshot.cpu, locale), QStringLiteral("blue") },
        { memory, QStringLiteral("memorychip"), QStringLiteral("Memory"), percent(memory),
          QString(QStringLiteral("of ") + OrvaneFormat::memory(snapshot.memory.totalBytes, locale)),
          QStringLiteral("green") },
        { disk, QStringLiteral("internaldrive"), QStringLiteral("Storage"),
          OrvaneFormat::gaugeBytes(snapshot.disk.availableBytes, locale), QStringLiteral("available"),
          QStringLiteral("gray") },
    };
}

QVariantMap MacStateCard::card(const MacReading &reading, const QLocale &locale)
{
    QVariantList gaugeValues;
    for (const Gauge &gauge : gauges(reading.now, locale)) {
        // std::clamp() lets NaN through, so finiteness is tested first. Only the ring is limited:
        // a share of 1.2 draws as 1.0, but its figure still reads "120%".
        const double shown = std::isfinite(gauge.value) ? std::clamp(gauge.value, 0.0, 1.0) : 0.0;
        gaugeValues.append(QVariantMap { { QStringLiteral("value"), shown },
                                         { QStringLiteral("symbol"), gauge.symbol },
                                         { QStringLiteral("title"), gauge.title },
                                         { QStringLiteral("figure"), gauge.figure },
                                         { QStringLiteral("line"), gauge.line },
                                         { QStringLiteral("tint"), gauge.tint } });
    }
    QVariantList history;
    for (const VitalsSample &sample : thinnedHistory(reading.history, 36))
        history.append(QVariantMap { { QStringLiteral("at"), sample.at.toMSecsSinceEpoch() },
                                     { QStringLiteral("cpu"), sample.cpu },
                                     { QStringLiteral("memory"), sample.memory } });
    QVariantList busy;
    if (!reading.now.topProcesses.isEmpty())
        for (const BusyApp &app : busiestApps(reading.now, 4))
            busy.append(QVariantMap { { QStringLiteral("pid"), app.pid },
                                      { QStringLiteral("name"), app.name },
                                      { QStringLiteral("percent"),
                                        QString(QString::number(macStateRounded(app.cpuPercent)) + u'%') } });
    const QString span = HistoryWords::spanWords(reading.history, locale);
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // An empty history has no first or last sample, so both ends fall back to the same current
    // time.
    const QDateTime start = reading.history.isEmpty() ? now : reading.history.first().at;
    const QDateTime end = reading.history.isEmpty() ? now : reading.history.last().at;
    return {
        { QStringLiteral("gauges"), gaugeValues },
        { QStringLiteral("showsHistory"), showsHistory(reading.history) },
        { QStringLiteral("span"), span },
        { QStringLiteral("history"), history },
        { QStringLiteral("start"), start.toMSecsSinceEpoch() },
        { QStringLiteral("end"), std::max(end.toMSecsSinceEpoch(), start.toMSecsSinceEpoch() + 1000) },
        { QStringLiteral("ago"), HistoryWords::agoWords(start, end) },
        { QStringLiteral("chartLabel"),
          QString(QStringLiteral("Processor and memory over ") + span.toLower()) },
        { QStringLiteral("chartValue"), HistoryWords::summary(reading.history) },
        { QStringLiteral("busy"), busy },
    };
}

QString HistoryWords::spanWords(const QList<VitalsSample> &history, const QLocale &locale)
{
    if (history.isEmpty())
        return QStringLiteral("Now");
    const qint64 seconds = spanSeconds(history);
    // The span is already rounded, so 49.6 seconds counts as 50 and reads "Last minute". Spans of
    // 0 and 1 share the singular wording below.
    if (seconds > 49)
        return QStringLiteral("Last minute");
    if (seconds < 2)
        return QStringLiteral("Last 1 second");
    return QStringLiteral("Last ") + OrvaneFormat::count(seconds, locale) + QStringLiteral(" seconds");
}

QString HistoryWords::agoWords(const QDateTime &from, const QDateTime &to)
{
    // Rounding comes before the choice of unit: 59.6 seconds becomes 60 and reads "1 min ago",
    // never "60 s ago". Minutes are cut, not rounded, so 119 seconds is also 1 minute.
    const qint64 seconds = macStateRounded(double(from.msecsTo(to)) / 1000.0);
    if (seconds < 60)
        return QString::number(seconds) + QStringLiteral(" s ago");
    return QString::number(seconds / 60) + QStringLiteral(" min ago");
}

QString HistoryWords::percentWords(double share)
{
    return QString::number(macStateRounded(share * 100)) + QStringLiteral(" percent");
}

QString HistoryWords::summary(const QList<VitalsSample> &history)
{
    if (history.isEmpty())
        return {};
    // Only the two ends are told, not peaks between them; a single sample serves as both.
    return QStringLiteral("Processor from ") + percentWords(history.first().cpu) + QStringLiteral(" to ")
        + percentWords(history.last().cpu) + QStringLiteral("; memory from ")
        + percentWords(history.first().memory) + QStringLiteral(" to ") + percentWords(history.last().memory);
}

} // namespace orvane::design
