// What the full menu bar item shows beside its orb, as a value that changes only when the drawing would:
// one text per shown reading (its symbol, value and graph points quantised to 27 steps), the choice and
// the keep-awake state. Also the item's length, where the readouts start, and the keep-awake glyph's
// measures. Main thread only.
#pragma once

#include "OrvaneAgentUI/MenuBarItem/MenuBarReadouts.h"
#include "OrvaneSpec/Health/AwakeState.h"

#include <QDateTime>
#include <QStringList>

#include <optional>

namespace orvane::agentui {

struct AwakeGlyph {
    AwakeGlyph() = delete;

    // The cup symbol's width at 11 points; 16 where the symbol cannot be drawn.
    static double iconWidth();
    // The width of a text in the glyph's font (11 points, semibold).
    static double textWidth(const QString &text);
    // "Keeping your Mac awake, " and when it ends.
    static QString accessibilityLabel(const AwakeState &state, const QLocale &locale);
};

struct MenuBarDrawn {
    QStringList shows; // "cpu|42%|0,3,26", one per shown reading
    std::optional<ReadoutChoice> choice; // none without readouts
    std::optional<AwakeState> awake;

    static MenuBarDrawn of(const MenuBarReadouts *readouts, const std::optional<AwakeState> &awake);
    // The keep-awake part of the item: 30 (the orb) without a state, else the orb, the glyph and its
    // countdown at `now`, rounded up, and the glyph's trailing room.
    static double awakeWidth(const std::optional<AwakeState> &awake, const QDateTime &now);
    // The item's whole length.
    static double itemWidth(const MenuBarReadouts *readouts, const std::optional<AwakeState> &awake,
                            const QDateTime &now);
    // Where the readouts start: past the orb, or past the orb and the keep-awake glyph.
    static double readoutsOffset(const std::optional<AwakeState> &awake, const QDateTime &now);

    bool operator==(const MenuBarDrawn &) const = default;
};

} // namespace orvane::agentui
