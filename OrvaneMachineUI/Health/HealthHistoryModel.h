// Turns the stored health record into what the history card shows: for the past hour, day, week or
// month, a short series of bucketed processor and memory points with the record's gaps marked, and a
// summary of the span. A load reads every span (the chosen one first, published as soon as it is read)
// with one moment as the end of every window; choosing another span shows its last read at once.
// Reads only. Main thread only.
#pragma once

#include "OrvaneCore/Enumeration.h"
#include "OrvaneSpec/Health/HealthPoint.h"

#include <QDateTime>
#include <QHash>
#include <QLocale>
#include <QObject>
#include <QTimeZone>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace orvane {
class HealthRecordReading;
}

namespace orvane::machineui {

ORVANE_ENUM(HistorySpan, hour, day, week, month)

namespace Span {
QString title(HistorySpan span);
double window(HistorySpan span); // seconds
double bucketWidth(HistorySpan span); // seconds
} // namespace Span

struct HealthSummary {
    double covered = 0; // seconds the record covers inside the window
    double cpu = 0;
    double cpuPeak = 0;
    double memory = 0;
    double memoryPeak = 0;
    double pressureShare = 0;
    QList<HealthPoint::App> busiest; // at most three, each at least 5 % of one core on average

    // Nothing when the points cover no time.
    static std::optional<HealthSummary> of(const QList<HealthPoint> &points);
    bool operator==(const HealthSummary &) const = default;
};

struct HistoryPoint {
    QDateTime start; // a whole multiple of the bucket width since 1970 (UTC)
    double cpu = 0;
    double memory = 0;
    int segment = 0; // grows by one after every gap
    bool operator==(const HistoryPoint &) const = default;
};

struct HistoryShown {
    HistorySpan span = HistorySpan::day;
    QDateTime end;
    QList<HistoryPoint> points;
    std::optional<HealthSummary> summary;
    bool operator==(const HistoryShown &) const = default;
};

class HealthHistoryModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the application")
    Q_PROPERTY(int span READ spanIndex WRITE setSpanIndex NOTIFY spanChanged)
    Q_PROPERTY(bool loaded READ loaded NOTIFY loadedChanged)
    Q_PROPERTY(int shownVersion READ shownVersion NOTIFY shownChanged)
    Q_PROPERTY(QString sentence READ sentence NOTIFY shownChanged)
    Q_PROPERTY(QString emptyNote READ emptyNote NOTIFY shownChanged)

public:
    using Now = std::function<QDateTime()>;

    // Without a record there is nothing to read: a load only marks the model loaded.
    HealthHistoryModel(std::shared_ptr<HealthRecordReading> record, Now now, QObject *parent = nullptr);
    ~HealthHistoryModel() override;

    HistorySpan span() const { return m_span; }
    void setSpan(HistorySpan span);
    const std::optional<HistoryShown> &shown() const { return m_shown; }
    const std::optional<QDateTime> &first() const { return m_first; }
    bool loaded() const { return m_loaded; }

    QCoro::Task<> load();
    Q_INVOKABLE void startLoad();

    static QList<HistoryPoint> bucketed(const QList<HealthPoint> &points, double width);

    // For the card: the summary sentence, the chart's empty note (none while it has points or the
    // model is not loaded), and the chart drawn into a plot of this size. Whatever the card shows
    // changes with `shownChanged`.
    QString sentence() const;
    QString emptyNote() const;
    Q_INVOKABLE QVariantMap chart(double width, double height) const;
    Q_INVOKABLE QString spanTitle(int span) const;

signals:
    void spanChanged();
    void shownChanged();
    void loadedChanged();

private:
    int spanIndex() const { return int(m_span); }
    void setSpanIndex(int span);
    int shownVersion() const { return m_version; }
    void setShown(const HistoryShown &shown);
    void setFirst(std::optional<QDateTime> first);
    void setLoaded();
    HistorySpan shownSpan() const { return m_shown ? m_shown->span : m_span; }

    std::shared_ptr<HealthRecordReading> m_record;
    Now m_now;
    HistorySpan m_span = HistorySpan::day;
    std::optional<HistoryShown> m_shown;
    std::optional<QDateTime> m_first;
    bool m_loaded = false;
    QHash<HistorySpan, HistoryShown> m_ready;
    int m_version = 0;
};

// The card's words.
namespace HistorySummary {
// A share of 0 to 1 as a whole percentage in the locale's percent style.
QString percent(double share, const QLocale &locale = QLocale());
// `end`: the end of the span's window, when one was read.
QString sentence(const std::optional<HealthSummary> &summary, HistorySpan span,
                 const std::optional<QDateTime> &first, bool loaded, const std::optional<QDateTime> &end,
                 const QLocale &locale = QLocale(), const QTimeZone &zone = QTimeZone::systemTimeZone());
QString emptyNote(HistorySpan span);
} // namespace HistorySummary

} // namespace orvane::machineui
