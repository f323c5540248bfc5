// The health score: how the machine is doing right now, from 0 to 100. It starts at 100 and loses
// points for six parts (memory pressure, swap, processor load, heat, free disk space, battery wear);
// each part that costs a point becomes a penalty with the sentence of the reading behind it.
//
// Live, it is worked out from the newest snapshot and the samples of the last minute (the processor
// averaged over the minute, pressure and heat over the last half minute); from one reading alone
// when there are no samples. Plain values and pure functions only.
#pragma once

#include "OrvaneCore/Enumeration.h"
#include "OrvaneSpec/Health/VitalsSample.h"
#include "OrvaneSpec/Health/VitalsSnapshot.h"

#include <QList>
#include <QMap>
#include <QString>

#include <optional>

namespace orvane {

struct LoadReading;

struct HealthScore {
    ORVANE_MEMBER_ENUM(Grade, excellent, good, fair, poor)
    // The action offered for a penalty: the Balance the Load flow, or the Storage page.
    ORVANE_MEMBER_ENUM(Fix, balance, storage)

    struct Penalty {
        // The order of the cases breaks ties between equal points.
        ORVANE_MEMBER_ENUM(Kind, memory, swap, processor, heat, disk, battery)

        Kind kind = Kind::memory;
        int points = 0; // 1 or more
        QString line; // the reading behind the penalty
        std::optional<QString> help; // absent for heat
        std::optional<Fix> fix; // absent for swap, heat and battery

        static QString symbol(Kind kind);
        static int mostPoints(Kind kind);
        bool operator==(const Penalty &) const = default;
    };

    // What a score is worked out from.
    struct Reading {
        double performance = 0; // busy share of the performance cores (the whole share without them)
        std::optional<double> whole; // busy share of the whole processor
        bool hasCoreKinds = false; // some core is reported as a performance core
        VitalsSnapshot::Pressure pressure = VitalsSnapshot::Pressure::normal;
        quint64 memoryUsed = 0;
        quint64 memoryTotal = 0;
        quint64 swapUsed = 0;
        // Absent where no sensor can be read: heat then costs nothing.
        std::optional<VitalsSnapshot::Thermal> thermal = VitalsSnapshot::Thermal::nominal;
        std::optional<quint64> diskAvailable;
        std::optional<quint64> diskTotal;
        std::optional<double> batteryHealth; // absent without a battery

        static Reading fromSnapshot(const VitalsSnapshot &snapshot);
        // Defined with the load reading (LoadReading.cpp).
        static Reading fromLoad(const LoadReading &load);
        bool operator==(const Reading &) const = default;
    };

    // The averaged input of one calculation; not stored.
    struct Assessment {
        Reading reading;
        double performance = 0;
        std::optional<double> whole;
        std::optional<double> seconds; // seconds the processor figures cover; absent for a reading alone
        double pressurePoints = 0;
        VitalsSnapshot::Pressure worstPressure = VitalsSnapshot::Pressure::normal;
        double heatPoints = 0;
        std::optional<VitalsSnapshot::Thermal> worstThermal = VitalsSnapshot::Thermal::nominal;
        bool operator==(const Assessment &) const = default;
    };

    int value = 0; // 0 to 100
    QList<Penalty> penalties; // most points first, ties in the order of Penalty::Kind
    double exact = 0; // before rounding: 100 less the unrounded points of all six parts, at least 0

    // How far back samples count: 60 s for the processor, 30 s for pressure and heat.
    static constexpr double window = 60;
    static constexpr double recentWindow = 30;

    // A score; without exact, exact is the value.
    static HealthScore make(int value, QList<Penalty> penalties, std::optional<double> exact = std::nullopt);
    Grade grade() const { return gradeOf(value); }
    static Grade gradeOf(int value);
    static QString title(Grade grade);
    // The fixes of the penalties in order, each once.
    QList<Fix> fixes() const;

    static Assessment assess(const VitalsSnapshot &snapshot, const QList<VitalsSample> &samples);
    // The one place where points, sentences and order are decided.
    static HealthScore fromAssessment(const Assessment &assessment);
    static HealthScore fromSnapshot(const VitalsSnapshot &snapshot, const QList<VitalsSample> &samples);
    static HealthScore fromReading(const Reading &reading);

    // One explanation sentence for each of the six parts, whether or not it costs points.
    static QMap<Penalty::Kind, QString> lines(const VitalsSnapshot &snapshot,
                                              const QList<VitalsSample> &samples);

    // Point rules (shares are 0 to 1; NaN and negative shares cost nothing).
    static double pressurePoints(VitalsSnapshot::Pressure pressure);
    static double heatPoints(VitalsSnapshot::Thermal thermal);
    static double swapPoints(quint64 swapUsed, quint64 memoryTotal);
    static double performancePoints(double share);
    static double wholePoints(double share);
    static double diskPoints(quint64 available, quint64 total);
    static double batteryPoints(std::optional<double> health);

    // Sentences.
    static QString memoryLine(VitalsSnapshot::Pressure pressure, VitalsSnapshot::Pressure worst,
                              const QString &inUse);
    static QString processorLine(std::optional<double> seconds, bool performanceCores, double share);
    static QString heatLine(VitalsSnapshot::Thermal thermal, VitalsSnapshot::Thermal worst);
    static QString batteryLine(double health);
    // "4 GB of 16 GB in use", in units of 1,024.
    static QString memoryInUse(const Reading &reading);
    // The whole percentage of free disk space, rounded down.
    static int freePercent(quint64 available, quint64 total);

    bool operator==(const HealthScore &) const = default;
};

size_t qHash(const HealthScore::Penalty &v, size_t seed = 0);
size_t qHash(const HealthScore::Reading &v, size_t seed = 0);
size_t qHash(const HealthScore &v, size_t seed = 0);

} // namespace orvane
