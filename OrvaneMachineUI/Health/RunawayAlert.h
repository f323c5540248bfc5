// One runaway alert: which app ran away, how, and when, with the words that name it (written for a
// notification that leads to the health gauges when clicked). A plain value.
#pragma once

#include <QDateTime>
#include <QString>

#include <variant>

namespace orvane::machineui {

struct RunawayAlert {
    struct Processor {
        qint64 cores = 0; // the settings in force when raised
        qint64 minutes = 0;
        double average = 0; // percent of one core, averaged over the run
        bool operator==(const Processor &) const = default;
    };
    struct Memory {
        qint64 gigabytes = 0; // the limit from the settings
        quint64 bytes = 0; // the app's memory in the reading
        bool operator==(const Memory &) const = default;
    };
    using Kind = std::variant<Processor, Memory>;

    QString app;
    qint32 pid = 0;
    Kind kind;
    QDateTime at;

    // The app's name, "@", and the time in seconds since 1970 in its shortest exact decimal.
    QString id() const;
    bool isMemory() const { return std::holds_alternative<Memory>(kind); }
    QString title() const;
    // `activeCores`: the machine's active processor count.
    QString detail(qint64 activeCores) const;

    bool operator==(const RunawayAlert &) const = default;
};

size_t qHash(const RunawayAlert &alert, size_t seed = 0);

} // namespace orvane::machineui
