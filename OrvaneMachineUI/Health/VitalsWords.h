// The words of the vitals: every word, sentence, symbol name and number text that the health figures,
// cards and details show of a reading. Texts are English; numbers, sizes and durations follow the
// locale given (the current one where none is taken), durations written in its English form.
#pragma once

#include "OrvaneMachineUI/Health/HealthRanking.h"
#include "OrvaneSpec/Health/VitalsSnapshot.h"

#include <QDateTime>
#include <QLocale>
#include <QString>

#include <optional>

namespace orvane::machineui {

struct VitalsWords {
    VitalsWords() = delete;

    struct Words {
        QString word;
        QString sentence;
        bool operator==(const Words &) const = default;
    };

    struct CoreGroup {
        VitalsSnapshot::CoreKind kind = VitalsSnapshot::CoreKind::unknown;
        QString title;
        QList<double> loads;
        bool operator==(const CoreGroup &) const = default;
    };

    struct RateParts {
        QString figure;
        QString unit; // ends in "/s"
        bool operator==(const RateParts &) const = default;
    };

    struct ByteFigure {
        QString unit;
        int fractionDigits = 0;
        double value = 0;
        bool operator==(const ByteFigure &) const = default;
    };

    // None: this computer has no temperature sensor that can be read.
    static Words heat(std::optional<VitalsSnapshot::Thermal> thermal);
    static Words pressure(VitalsSnapshot::Pressure pressure);

    static QString awakeWord(const std::optional<VitalsSnapshot::Awake> &awake);
    static QString awakeHolders(const std::optional<VitalsSnapshot::Awake> &awake);
    // `pane`: where the sleep settings are, in the desktop's settings application ("Power"); none where
    // no settings application is installed: the words then say who sets the timers, and send no one
    // to settings that are not there.
    static std::optional<QString> sleepSettings(const std::optional<VitalsSnapshot::Awake> &awake,
                                                const std::optional<QString> &pane,
                                                const QLocale &locale = QLocale());

    static QString batterySymbol(bool charging, double charge);
    static QString batteryState(const VitalsSnapshot::Power &power, const QLocale &locale = QLocale());
    static QString batteryHealthNote(const std::optional<VitalsSnapshot::Power::Battery> &battery);
    static std::optional<QString>
    batteryCondition(const std::optional<VitalsSnapshot::Power::Battery> &battery);
    // Positive watts flow into the battery.
    static std::optional<QString> batteryFlow(std::optional<double> watts);
    static QString wattsText(std::optional<double> watts);

    static QString emptyNote(HealthRanking ranking);
    static QString usingNote(HealthRanking ranking, const VitalsSnapshot &snapshot,
                             const QLocale &locale = QLocale());
    static QString noBattery();

    static QString uptime(double seconds, const QLocale &locale = QLocale());
    static QString span(const QDateTime &start, const QDateTime &end, const QLocale &locale = QLocale());
    static QString sleepDelayText(std::optional<int> minutes, const QLocale &locale = QLocale());
    static QString minutesShort(qint64 minutes, const QLocale &locale = QLocale());
    static QString minutesFull(qint64 minutes, const QLocale &locale = QLocale());

    static QString cores(const VitalsSnapshot::CPU &cpu, const QLocale &locale = QLocale());
    static QList<CoreGroup> coreGroups(const VitalsSnapshot::CPU &cpu);
    // A value in percent, whole, in the locale's percent style ("37%", "37 %").
    static QString percent(double value, const QLocale &locale = QLocale());
    static double usedPercent(quint64 used, quint64 total);

    static QString memorySize(quint64 bytes, const QLocale &locale = QLocale());
    static QString memoryUsed(const VitalsSnapshot::Memory &memory, const QLocale &locale = QLocale());
    static QString formatByteRate(double bytesPerSecond, const QLocale &locale = QLocale());
    static RateParts byteRateParts(double bytesPerSecond, const QLocale &locale = QLocale());
    static ByteFigure byteFigure(quint64 bytes, const QLocale &locale = QLocale());

    // A length of time in days, hours and minutes (the units allowed), in the English form of the
    // locale; `wide` writes "3 days", else "3 d"-style short units ("1 hr, 5 min"); at most `mostUnits`
    // units (0: no limit), the smaller ones dropped. Empty when nothing can be written.
    enum class Units { daysHoursMinutes, hoursMinutes };
    static QString duration(double seconds, Units units, bool wide, int mostUnits, const QLocale &locale);

    // A count that is not a number, or negative, is 0; a larger one than the type holds is the most.
    static quint64 wholeCount(double value);
};

} // namespace orvane::machineui
