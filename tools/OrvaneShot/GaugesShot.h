// The health gauges by themselves in a window of a given size, over a sandbox's live services (the
// stand-in busy scene and the sandbox's health record), for pictures of the gauges.
#pragma once

#include "OrvaneQuonLive/Making/OrvaneQuon.h"

#include <QSize>
#include <QString>

#include <memory>
#include <optional>

class QQuickWindow;

namespace orvane::machineui {
class VitalsModel;
}

namespace orvane::shot {

// The sandbox's live services, its empty health record first filled with the made-up week when asked.
std::optional<live::OrvaneQuon> sandboxServices(const QString &sandbox, bool seedHealth, QString &problem);
// Samples with the process tables until the model has read the machine a few times.
bool firstReadings(machineui::VitalsModel &vitals, QString &problem);

class GaugesShot {
public:
    struct Choice {
        bool reading = false; // before the first reading: no sampling
        QString span = QStringLiteral("day"); // hour, day, week or month
        QString ranking = QStringLiteral("processor"); // processor, memory, energy or disk
        bool seedHealth = false; // fill an empty record with the made-up week first
    };

    static std::unique_ptr<GaugesShot> show(const QString &sandbox, QSize size, const Choice &choice,
                                            QString &problem);
    ~GaugesShot();

    QQuickWindow *window() const;

private:
    GaugesShot();
    struct Parts;
    std::unique_ptr<Parts> m_parts;
};

} // namespace orvane::shot
