// Removals made visible outside the summon panel: when a step of a run has moved files to the Trash,
// their pictures fly from wherever they are shown on screen to the Trash; when a run is put back and
// files come out of a Trash, their pictures fly back to where they now appear, 0.35 s later. It follows
// a run model's event and put-back hand-overs, holding itself weakly there. Main thread only.
#pragma once

#include "OrvaneDesign/Flight/FlightSpots.h"
#include "OrvaneDesign/Flight/TrashFlight.h"
#include "OrvaneSpec/Agent/EngineEvent.h"

#include <QObject>
#include <QUuid>

#include <functional>

namespace orvane::machineui {
class RunModel;
} // namespace orvane::machineui

namespace orvane::agentui {

class WindowFlights : public QObject {
    Q_OBJECT

public:
    // The flight back waits this long after the put back is reported.
    static constexpr int backAfterMs = 350;

    explicit WindowFlights(QObject *parent = nullptr);

    // Runs for which it answers yes are left to another flier, both ways.
    std::function<bool(QUuid run)> skips = [](QUuid) { return false; };
    // Told just before pictures fly: how many, and whether back out of the Trash.
    std::function<void(int count, bool back)> onFlight;
    // Where files are shown, where the Trash is, and the flight itself; the process's own unless a test
    // gives its own.
    design::FlightSpots *spots = &design::FlightSpots::shared();
    std::function<std::optional<QPointF>()> trash = [] { return design::DockTrash::location(); };
    std::function<void(const QList<design::TrashFlight::Item> &items, bool back, QPointF to)> flier;

    // Takes over the model's event and put-back hand-overs (dropping what they held).
    void watch(machineui::RunModel &model);
    void handleEvent(const EngineEvent &event);
    void handlePutBack(QUuid run, const QList<Change> &changes);
    void fly(const QStringList &paths, bool back);

    // The absolute paths a successful step moved to the Trash, in order.
    static QStringList trashedPaths(const EngineEvent &event);
    // Where the put-back items went that came out of a Trash folder (".Trash", ".Trashes", the desktop's
    // "Trash/files" or a volume's ".Trash-UID/files").
    static QStringList restoredPaths(const QList<Change> &changes);
};

} // namespace orvane::agentui
