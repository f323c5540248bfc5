// The main window's placement as the settings store keeps it between normal launches, one for each
// screen the window was on: a placement is brought back only on the screen it was kept for, so that a
// window placed on another screen (a smaller one, or the offscreen screen of a run no person sees) is
// never brought back at that screen's size.
#pragma once

#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

#include <optional>

namespace orvane::quon {

struct WindowPlacement {
    QString screen; // the screen's name, which may be empty (the offscreen platform's screen has none)
    QRect screenFrame; // the screen's whole area, which tells a screen apart from another of its name
    QRect frame; // the content's left, top, width and height in points, in the window's normal state
    bool maximised = false;

    bool operator==(const WindowPlacement &) const = default;
};

// The most placements kept: those of the screens the window was on last.
inline constexpr qsizetype placementsKept = 8;

// Ten words a placement, the latest first: the screen's name, the screen's four numbers, the frame's
// four numbers, then "maximised" or "normal".
QStringList placementWords(const QList<WindowPlacement> &placements);
// The placements the words hold; a group that is not of that form ends the reading, and the earlier form
// of four bare numbers, which named no screen, holds none. A frame needs a width and a height above zero.
QList<WindowPlacement> placementsFromWords(const QStringList &words);
// `kept` with `placement` first, in place of the one kept for its screen, at most `placementsKept`.
QList<WindowPlacement> keptWith(const QList<WindowPlacement> &kept, const WindowPlacement &placement);
// The placement kept for the screen of that name and area.
std::optional<WindowPlacement> placementOn(const QList<WindowPlacement> &kept, const QString &screen,
                                           const QRect &screenFrame);

} // namespace orvane::quon
