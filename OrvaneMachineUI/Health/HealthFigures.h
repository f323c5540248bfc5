// What the health cards show of the live readings, already worked out into numbers, texts, parts and
// lists. Each of the twelve figures is a small observable holder that tells its observers only of a
// real change, and keeps a held copy for views whose page is hidden: such a view reads
// `shown(false)` and keeps drawing the values it last drew, without following the figure.
#pragma once

#include "OrvaneDesign/Layout/ShareBar.h"
#include "OrvaneMachineUI/Health/HealthRanking.h"
#include "OrvaneSpec/Health/HealthScore.h"
#include "OrvaneSpec/Health/VitalsSnapshot.h"

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <functional>
#include <optional>

namespace orvane::machineui {

// Network throughput of one accepted reading, in bytes a second.
struct NetworkPoint {
    double down = 0;
    double up = 0;
    bool operator==(const NetworkPoint &) const = default;
};

// One footer a card can show: a titled one reads as a dot and a title, with its sentence under it.
struct HealthFooter {
    std::optional<QString> title;
    std::optional<QString> line;
    std::optional<QString> dot; // a colour name
    bool operator==(const HealthFooter &) const = default;
};

struct HealthShape {
    double minimum = 0; // the narrowest card the first row needs
    bool hasBattery = false;
    bool showsBattery = false; // a battery that reports its charge
    bool operator==(const HealthShape &) const = default;
};

struct CPUFigure {
    QString figure; // percent of the whole machine, without the sign
    QString line;
    VitalsSnapshot::CPU cpu;
    bool operator==(const CPUFigure &) const = default;
};

struct NetworkFigure {
    QString figure;
    QString unit; // ends in "/s"
    QString down;
    QString up;
    QList<NetworkPoint> points;
    bool operator==(const NetworkFigure &) const = default;
};

struct MemoryFigure {
    QString figure;
    QString line;
    QList<design::SharePart> parts; // "app", "wired", "compressed"
    QString swap;
    VitalsSnapshot::Pressure pressure = VitalsSnapshot::Pressure::normal;
    quint64 total = 0;
    bool operator==(const MemoryFigure &) const = default;
};

struct DiskFigure {
    QString figure; // the available space
    QString unit;
    QString line;
    QList<design::SharePart> parts; // "used", "available"
    quint64 total = 0;
    bool operator==(const DiskFigure &) const = default;
};

struct SleepFigure {
    std::optional<VitalsSnapshot::Awake> awake;
    std::optional<QString> pane; // none without a settings application (VitalsWords::sleepSettings)
    bool operator==(const SleepFigure &) const = default;
};

struct UsingFigure {
    QList<std::optional<VitalsSnapshot::AppUsage>> rows; // one per slot
    QString note;
    HealthRanking ranking = HealthRanking::processor;
    qint64 cores = 1; // of the reading, for the processor shares
    bool operator==(const UsingFigure &) const = default;
};

// The QML face of a figure: `value` (observed) and `shown(refresh)`.
class Figure : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the health figures")
    Q_PROPERTY(QVariant value READ variant NOTIFY changed)

public:
    using QObject::QObject;

    // The held copy, first taken from the value when `refresh` is set or nothing is held yet.
    Q_INVOKABLE QVariant shown(bool refresh);

signals:
    void changed();

protected:
    virtual QVariant variant() const = 0;
    virtual QVariant heldVariant() const = 0;
    virtual void takeHeld() = 0;
    bool m_holds = false;
};

// A view's reading of one figure: while `live` it follows the figure (its `value` changes with it);
// otherwise it keeps the figure's held copy and does not follow it.
class FigureReading : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(orvane::machineui::Figure *figure READ figure WRITE setFigure NOTIFY figureChanged)
    Q_PROPERTY(bool live READ live WRITE setLive NOTIFY liveChanged)
    Q_PROPERTY(QVariant value READ value NOTIFY valueChanged)

public:
    using QObject::QObject;

    Figure *figure() const { return m_figure; }
    void setFigure(Figure *figure);
    bool live() const { return m_live; }
    void setLive(bool live);
    const QVariant &value() const { return m_value; }

signals:
    void figureChanged();
    void liveChanged();
    void valueChanged();

private:
    void read();

    QPointer<Figure> m_figure;
    QMetaObject::Connection m_following;
    bool m_live = true;
    QVariant m_value;
};

template <typename T> class FigureOf final : public Figure {
public:
    using ToVariant = std::function<QVariant(const T &)>;

    FigureOf(T start, ToVariant toVariant)
        : m_value(start)
        , m_held(std::move(start))
        , m_toVariant(std::move(toVariant))
    {
    }

    const T &value() const { return m_value; }
    // Stores the value; tells the observers only when it differs.
    void set(const T &next)
    {
        if (next == m_value)
            return;
        m_value = next;
        emit changed();
    }
    const T &shownValue(bool refresh)
    {
        if (refresh || !m_holds)
            takeHeld();
        return m_held;
    }
    bool holds() const { return m_holds; }

private:
    QVariant variant() const override { return m_toVariant(m_value); }
    QVariant heldVariant() const override { return m_toVariant(m_held); }
    void takeHeld() override
    {
        m_held = m_value;
        m_holds = true;
    }

    T m_value;
    T m_held;
    ToVariant m_toVariant;
};

class HealthFigures : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the vitals model")
    Q_PROPERTY(orvane::machineui::Figure *shape READ shapeFigure CONSTANT)
    Q_PROPERTY(orvane::machineui::Figure *line READ lineFigure CONSTANT)
    Q_PROPERTY(orvane::machineui::Figure *score READ scoreFigure CONSTANT)
    Q_PROPERTY(orvane::machineui::Figure *cpu READ cpuFigure CONSTANT)
    Q_PROPERTY(orvane::machineui::Figure *heat READ heatFigure CONSTANT)
    Q_PROPERTY(orvane::machineui::Figure *network READ networkFigure CONSTANT)
    Q_PROPERTY(orvane::machineui::Figure *memory READ memoryFigure CONSTANT)
    Q_PROPERTY(orvane::machineui::Figure *disk READ diskFigure CONSTANT)
    Q_PROPERTY(orvane::machineui::Figure *sleep READ sleepFigure CONSTANT)
    Q_PROPERTY(orvane::machineui::Figure *battery READ batteryFigure CONSTANT)
    Q_PROPERTY(orvane::machineui::Figure *footers READ footersFigure CONSTANT)
    Q_PROPERTY(orvane::machineui::Figure *using READ usingFigure CONSTANT)

public:
    explicit HealthFigures(QObject *parent = nullptr);
    ~HealthFigures() override;

    FigureOf<std::optional<HealthShape>> &shape() { return *m_shape; }
    FigureOf<std::optional<QString>> &line() { return *m_line; }
    FigureOf<std::optional<HealthScore>> &score() { return *m_score; }
    FigureOf<std::optional<CPUFigure>> &cpu() { return *m_cpu; }
    FigureOf<std::optional<VitalsSnapshot::Thermal>> &heat() { return *m_heat; }
    FigureOf<std::optional<NetworkFigure>> &network() { return *m_network; }
    FigureOf<std::optional<MemoryFigure>> &memory() { return *m_memory; }
    FigureOf<std::optional<DiskFigure>> &disk() { return *m_disk; }
    FigureOf<std::optional<SleepFigure>> &sleep() { return *m_sleep; }
    FigureOf<std::optional<VitalsSnapshot::Power>> &battery() { return *m_battery; }
    FigureOf<QList<HealthFooter>> &footers() { return *m_footers; }
    FigureOf<UsingFigure> &using_() { return *m_using; }

    // Rewrites every figure whose value changed; without a snapshot only the score and the shape.
    // `interval`: how often the model samples, for the live line.
    void update(const std::optional<VitalsSnapshot> &latest, const std::optional<HealthScore> &score,
                const QList<NetworkPoint> &networkHistory,
                const QList<std::optional<VitalsSnapshot::AppUsage>> &using_, HealthRanking ranking,
                std::chrono::milliseconds interval);

    static MemoryFigure makeMemory(const VitalsSnapshot::Memory &memory, const QLocale &locale = QLocale());
    static DiskFigure makeDisk(quint64 total, quint64 available, const QLocale &locale = QLocale());
    // `sleepPane`: where the sleep settings are (`sleepPane()`), none without a settings application.
    static QList<HealthFooter> makeFooters(const VitalsSnapshot &snapshot, const QLocale &locale = QLocale(),
                                           const std::optional<QString> &sleepPane
                                           = HealthFigures::sleepPane());
    // A part's count in steps of 1/4096 of the total (exact below 4096 bytes).
    static quint64 rounded(quint64 bytes, quint64 total);
    // "Live, every second" at 1 s, else "Live, every N seconds".
    static QString liveWords(std::chrono::milliseconds interval);
    // The pane that holds the sleep settings, and the settings link that opens it.
    static QString sleepPane();
    static QUrl sleepSettingsLink();
    // Whether the desktop has the settings application the sleep words send the person to (taken as
    // yes until told); without one they state the fact alone. Rewrites the sleep card and the footers
    // from the last reading.
    void setSettingsAppInstalled(bool installed);

private:
    Figure *shapeFigure() const { return m_shape; }
    Figure *lineFigure() const { return m_line; }
    Figure *scoreFigure() const { return m_score; }
    Figure *cpuFigure() const { return m_cpu; }
    Figure *heatFigure() const { return m_heat; }
    Figure *networkFigure() const { return m_network; }
    Figure *memoryFigure() const { return m_memory; }
    Figure *diskFigure() const { return m_disk; }
    Figure *sleepFigure() const { return m_sleep; }
    Figure *batteryFigure() const { return m_battery; }
    Figure *footersFigure() const { return m_footers; }
    Figure *usingFigure() const { return m_using; }

    FigureOf<std::optional<HealthShape>> *m_shape;
    FigureOf<std::optional<QString>> *m_line;
    FigureOf<std::optional<HealthScore>> *m_score;
    FigureOf<std::optional<CPUFigure>> *m_cpu;
    FigureOf<std::optional<VitalsSnapshot::Thermal>> *m_heat;
    FigureOf<std::optional<NetworkFigure>> *m_network;
    FigureOf<std::optional<MemoryFigure>> *m_memory;
    FigureOf<std::optional<DiskFigure>> *m_disk;
    FigureOf<std::optional<SleepFigure>> *m_sleep;
    FigureOf<std::optional<VitalsSnapshot::Power>> *m_battery;
    FigureOf<QList<HealthFooter>> *m_footers;
    FigureOf<UsingFigure> *m_using;
    std::optional<VitalsSnapshot> m_latest; // the last reading the figures show
    bool m_settingsApp = true;
};

} // namespace orvane::machineui
