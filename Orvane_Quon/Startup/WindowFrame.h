// The main window's frame as the settings store keeps it between normal launches: four whole numbers,
// the content's left, top, width and height in points.
#pragma once

#include <QRect>
#include <QStringList>

#include <optional>

namespace orvane::quon {

QStringList frameWords(QRect frame);
// None unless the words are four whole numbers with a width and a height above zero.
std::optional<QRect> frameFromWords(const QStringList &words);

} // namespace orvane::quon
