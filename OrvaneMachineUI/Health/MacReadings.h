// The small live readings of the machine: three eased ring gauges of processor, memory and disk with a
// popover of exact figures (`MacReadings`), and the three-column glance of the latest reading. The
// gauges follow a smoothed average and move only when it drifts by a visible step, so they stay calm
// under a reading every second or two.
#pragma once

#include "OrvaneMachineUI/Health/VitalsModel.h"
#include "OrvaneSpec/Health/VitalsSnapshot.h"

#include <QLocale>
#include <QObject>
#include <QPointer>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace orvane::machineui {

struct MacFigures {
    double cpu = 0; // 0...1, the whole machine
    double memory = 0; // 0...1
    double disk = 0; // 0...1, share of the start-up disk in use
    quint64 freeBytes = 0;
    bool isReading = true; // no reading yet; the other fields are 0

    static MacFigures fromSnapshot(const std::optional<VitalsSnapshot> &snapshot);
    bool operator==(const MacFigures &) const = default;
};

struct GaugeEasing {
    static constexpr double pull = 0.25; // how far each reading pulls the average
    static constexpr double step = 0.02; // the least visible move of a gauge

    std::optional<MacFigures> average;
    MacFigures shown;

    // Takes new figures in; true when `shown` changed.
    bool take(const MacFigures &figures);
    // "Reading this Mac", or the processor, memory and free space of `shown`.
    static QString sentence(const MacFigures &shown, const QLocale &locale = QLocale());
    bool operator==(const GaugeEasing &) const = default;
};

// The readings item's state over the shared vitals model: it steps the easing at every reading the
// model accepts and keeps the stepped copy only when a shown figure moved.
class MacReadings : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(orvane::machineui::VitalsModel *vitals READ vitals WRITE setVitals NOTIFY vitalsChanged)
    Q_PROPERTY(bool isReading READ isReading NOTIFY shownChanged)
    Q_PROPERTY(double cpu READ cpu NOTIFY shownChanged)
    Q_PROPERTY(double memory READ memory NOTIFY shownChanged)
    Q_PROPERTY(double disk READ disk NOTIFY shownChanged)
    Q_PROPERTY(QString sentence READ sentence NOTIFY shownChanged)
    // Whether the change just made is the first reading, which shows at once.
    Q_PROPERTY(bool firstShown READ firstShown NOTIFY shownChanged)
    // The details' rows and the glance's columns, from the latest reading itself.
    Q_PROPERTY(QVariantMap details READ details NOTIFY detailsChanged)

public:
    explicit MacReadings(QObject *parent = nullptr);

    VitalsModel *vitals() const { return m_vitals; }
    void setVitals(VitalsModel *vitals);
    const GaugeEasing &easing() const { return m_easing; }
    bool isReading() const { return m_easing.shown.isReading; }
    double cpu() const { return m_easing.shown.cpu; }
    double memory() const { return m_easing.shown.memory; }
    double disk() const { return m_easing.shown.disk; }
    QString sentence() const { return GaugeEasing::sentence(m_easing.shown); }
    bool firstShown() const { return m_firstShown; }
    QVariantMap details() const;
    // The figures of one reading as the details and the glance write them (absent: none yet).
    static QVariantMap detailsOf(const std::optional<VitalsSnapshot> &snapshot,
                                 const QLocale &locale = QLocale());

    // Reads the model's latest reading and steps the easing.
    Q_INVOKABLE void refresh();
    // Starts the model's sampling when it is idle.
    Q_INVOKABLE void ensureSampling();

signals:
    void vitalsChanged();
    void shownChanged();
    void detailsChanged();

private:
    QPointer<VitalsModel> m_vitals;
    QMetaObject::Connection m_heard;
    GaugeEasing m_easing;
    bool m_firstShown = false;
};

} // namespace orvane::machineui
