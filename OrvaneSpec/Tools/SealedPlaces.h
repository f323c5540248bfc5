// The places under the home folder that no tool may touch at all, and the places where iCloud and
// other file providers keep their files. Paths are given as their components relative to the home
// folder (split at "/", empty components dropped); letter case does not matter.
#pragma once

#include <QList>
#include <QStringList>

namespace orvane::sealedPlaces {

// The sealed places, relative to the home folder. A component ending in "*" matches any component
// that begins with what comes before it ("com.apple.*").
const QStringList &places();
// Where file providers keep their files.
const QStringList &cloudPlaces();

// Whether the path is a sealed place, lies inside one, or lies on the way to one (the home folder
// itself and "Library" hold sealed places, so they are sealed too).
bool isSealed(const QStringList &components);
// Whether the path is a cloud place or lies inside one.
bool isInCloud(const QStringList &components);

} // namespace orvane::sealedPlaces
