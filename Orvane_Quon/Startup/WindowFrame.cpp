/*
 * Converts window placements to a flat list of words and back, and keeps the list ordered with the
 * latest first. A saved list goes through the reader, has the new placement put in front and is
 * written out again; a lookup matches both the screen's name and its area. The writer and the
 * reader must agree on the order and number of words.
 */
#include "Orvane_Quon/Startup/WindowFrame.h"

#include <algorithm>
#include <array>

namespace orvane::quon {

namespace {

// One for the name, four for each of the two rectangles and one for the state: 1 + 4 + 4 + 1.
constexpr qsizetype wordsPerPlacement = 10;

QStringList rectWords(const QRect &rect)
{
    return { QString::number(rect.x()), QString::number(rect.y()), QString::number(rect.width()),
             QString::number(rect.height()) };
}

// Four whole numbers from `first` on, with a width and a height above zero.
std::optional<QRect> rectFrom(const QStringList &words, qsizetype first)
{
    // The caller makes sure that four words follow `first`, since `at` does not allow an index
    // past the end.
    std::array<int, 4> values {};
    for (qsizetype n = 0; n < 4; ++n) {
        bool ok = false;
        values[size_t(n)] = words.at(first + n).toInt(&ok);
        if (!ok)
            return std::nullopt;
    }
    if (values[2] <= 0 || values[3] <= 0)
        return std::nullopt;
    return QRect(values[0], values[1], values[2], values[3]);
}

} // namespace

QStringList placementWords(const QList<WindowPlacement> &placements)
{
    QStringList words;
    for (const WindowPlacement &placement : placements)
        words << placement.screen << rectWords(placement.screenFrame) << rectWords(placement.frame)
              << (placement.maximised ? QStringLiteral("maximised") : QStringLiteral("normal"));
    return words;
}

QList<WindowPlacement> placementsFromWords(const QStringList &words)
{
    QList<WindowPlacement> placements;
    // Word 0 is the name, 1 to 4 the screen, 5 to 8 the frame and 9 the state. Of 23 words, two
    // groups are read and the last three ignored; four words give no group at all.
    for (qsizetype first = 0; first + wordsPerPlacement <= words.size(); first += wordsPerPlacement) {
        const QString &state = words.at(first + 9);
        const std::optional<QRect> screenFrame = rectFrom(words, first + 1);
        const std::optional<QRect> frame = rectFrom(words, first + 5);
        // The groups read before the bad one are still returned.
        if (!screenFrame || !frame
            || (state != QStringLiteral("maximised") && state != QStringLiteral("normal")))
            break;
        placements.append({ words.at(first), *screenFrame, *frame, state == QStringLiteral("maximised") });
    }
    return placements;
}

QList<WindowPlacement> keptWith(const QList<WindowPlacement> &kept, const WindowPlacement &placement)
{
    // With eight kept for other screens, the new one and the first seven stay and the eighth, the
    // oldest, drops out.
    QList<WindowPlacement> made { placement };
    for (const WindowPlacement &other : kept)
        if (made.size() < placementsKept
            && !(other.screen == placement.screen && other.screenFrame == placement.screenFrame))
            made.append(other);
    return made;
}

std::optional<WindowPlacement> placementOn(const QList<WindowPlacement> &kept, const QString &screen,
                                           const QRect &screenFrame)
{
    const auto found = std::find_if(kept.cbegin(), kept.cend(), [&](const WindowPlacement &placement) {
        return placement.screen == screen && placement.screenFrame == screenFrame;
    });
    return found == kept.cend() ? std::nullopt : std::optional(*found);
}

} // namespace orvane::quon
