/*
 * Turns the changes a run reports into flights of file pictures to the Trash or back. watch() sets
 * two handlers on the model, which lead to handleEvent() and handlePutBack(); both drop the runs
 * that skips answers for, pick the paths that count and end in fly(). There each path is matched
 * with the frame where it is shown, and the ones found go to the flier with the Trash's position.
 */
#include "OrvaneAgentUI/Panel/WindowFlights.h"

#include "OrvaneDesign/Motion/Motion.h"
#include "OrvaneMachineUI/Runs/RunModel.h"

#include <QDateTime>
#include <QPointer>
#include <QTimer>

namespace orvane::agentui {

namespace {

// Whether a path lies in a Trash folder: the Mac's ".Trash" and ".Trashes", the desktop's "Trash/files",
// and a volume's ".Trash-UID/files".
bool flightsInTrash(const QString &path)
{
    const QStringList parts = path.split(u'/', Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString &part = parts.at(i);
        if (part == u".Trash" || part == u".Trashes")
            return true;
        // A folder called "Trash" is not enough by itself: "/home/a/Trash/x.txt" does not count,
        // "/home/a/.local/share/Trash/files/x.txt" does.
        const bool hasFiles = i + 1 < parts.size() && parts.at(i + 1) == u"files";
        if (!hasFiles)
            continue;
        if (part == u"Trash")
            return true;
        // ".Trash-" has 7 characters, so for ".Trash-1000" the part from 7 on is "1000", which
        // reads as a number; ".Trash-old" does not.
        if (part.startsWith(u".Trash-") && part.size() > 7) {
            bool isNumber = false;
            part.mid(7).toUInt(&isNumber);
            if (isNumber)
                return true;
        }
    }
    return false;
}

} // namespace

WindowFlights::WindowFlights(QObject *parent)
    : QObject(parent)
{
    flier = [](const QList<design::TrashFlight::Item> &items, bool back, QPointF to) {
        design::TrashFlight::fly(items, back, design::MotionTokens::shared().reduceMotion(), to, {}, {});
    };
}

void WindowFlights::watch(machineui::RunModel &model)
{
    // The handlers stay in the model, which may outlive this object; the weak pointer then turns
    // them into no-ops.
    QPointer<WindowFlights> self(this);
    model.onEvent = [self](const EngineEvent &event) {
        if (self)
            self->handleEvent(event);
    };
    model.onPutBack = [self](QUuid run, const QList<Change> &changes) {
        if (self)
            self->handlePutBack(run, changes);
    };
}

QStringList WindowFlights::trashedPaths(const EngineEvent &event)
{
    const auto *step = std::get_if<engineEvent::StepFinished>(&event.kind);
    if (!step || !step->ok)
        return {};
    QStringList paths;
    for (const Change &change : step->changes) {
        if (change.kind == Change::Kind::trashed && change.path.startsWith(u'/'))
            paths.append(change.path);
    }
    return paths;
}

QStringList WindowFlights::restoredPaths(const QList<Change> &changes)
{
    QStringList paths;
    for (const Change &change : changes) {
        if (change.from && flightsInTrash(*change.from))
            paths.append(change.path);
    }
    return paths;
}

void WindowFlights::handleEvent(const EngineEvent &event)
{
    // skips is called without a check, so it must hold a function, unlike trash, onFlight and
    // flier, which may be empty.
    if (skips(event.run))
        return;
    const QStringList paths = trashedPaths(event);
    if (!paths.isEmpty())
        fly(paths, false);
}

void WindowFlights::handlePutBack(QUuid run, const QList<Change> &changes)
{
    if (skips(run))
        return;
    // The paths are picked now, but fly() looks up their frames when the timer fires, so it sees
    // where the files are shown by then.
    const QStringList paths = restoredPaths(changes);
    if (paths.isEmpty())
        return;
    // Held by this object: dropping it before the time cancels the flight.
    QTimer::singleShot(backAfterMs, this, [this, paths] { fly(paths, true); });
}

void WindowFlights::fly(const QStringList &paths, bool back)
{
    if (!spots)
        return;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    QList<design::TrashFlight::Item> items;
    for (const QString &path : paths) {
        // A path that is shown nowhere is left out, so fewer pictures than paths may fly.
        if (const auto frame = spots->frame(path, now))
            items.append({ design::FlightSpots::picture(path), *frame });
    }
    // Nothing flies without a place for the Trash (desktops here do not say where it is).
    const auto to = trash ? trash() : std::nullopt;
    if (items.isEmpty() || !to)
        return;
    // The count is taken before stackExtraItems() applies the item limit, so it tells how many
    // files were found on screen.
    if (onFlight)
        onFlight(int(items.size()), back);
    if (flier)
        flier(design::TrashFlight::stackExtraItems(items, design::TrashFlight::itemLimit), back, *to);
}

} // namespace orvane::agentui
