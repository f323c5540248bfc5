// The card of one reading of the computer: three gauges (processor, memory, storage), a short chart of
// processor and memory when the reading carries enough history, and the busiest apps. Pure words and
// choices; the views draw them.
#pragma once

#include "OrvaneSpec/Health/VitalsSample.h"
#include "OrvaneSpec/Health/VitalsSnapshot.h"
#include "OrvaneSpec/Tools/RichResult.h"

#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QString>
#include <QVariantMap>

namespace orvane::design {

struct MacStateCard {
    MacStateCard() = delete;

    struct BusyApp {
        qint32 pid = 0; // for its icon only
        QString name;
        double cpuPercent = 0;

        bool operator==(const BusyApp &) const = default;
    };

    struct Gauge {
        double value = 0; // the ring's share
        QString symbol;
        QString title;
        QString figure;
        QString line;
        QString tint; // "blue", "green", "gray"

        bool operator==(const Gauge &) const = default;
    };

    // The apps when the reading lists them, else the processes merged by name; busiest first, stable,
    // at most `limit`.
    static QList<BusyApp> busiestApps(const VitalsSnapshot &snapshot, int limit);
    // At least 2 samples spanning at least 10 seconds.
    static bool showsHistory(const QList<VitalsSample> &history);
    // At most `points` samples: the first and last kept, the inside averaged in equal buckets.
    static QList<VitalsSample> thinnedHistory(const QList<VitalsSample> &history, int points);
    // "10 cores", "1 core": the core kinds' count, else the number of per-core readings.
    static QString coresLine(const VitalsSnapshot::CPU &cpu, const QLocale &locale);
    // Processor, memory, storage.
    static QList<Gauge> gauges(const VitalsSnapshot &snapshot, const QLocale &locale);
    // The share as a whole percent, rounded half away from zero ("37%").
    static QString percent(double share);

    // For QML: { gauges: [...], showsHistory, span, history: [{ at (ms), cpu, memory }], start, end,
    // ago, chartLabel, chartValue, busy: [{ pid, name, percent }] }.
    static QVariantMap card(const MacReading &reading, const QLocale &locale);
};

// The words of the card's history chart.
struct HistoryWords {
    HistoryWords() = delete;

    // "Now", "Last 1 second", "Last 45 seconds", "Last minute".
    static QString spanWords(const QList<VitalsSample> &history, const QLocale &locale);
    // "45 s ago", "1 min ago".
    static QString agoWords(const QDateTime &from, const QDateTime &to);
    // "37 percent".
    static QString percentWords(double share);
    // "Processor from 12 percent to 30 percent; memory from 61 percent to 62 percent"; empty for none.
    static QString summary(const QList<VitalsSample> &history);
};

} // namespace orvane::design
