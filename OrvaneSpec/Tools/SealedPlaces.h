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

// A list of sealed places and the two questions asked of a path. The shared list serves the path
// guard and the tools; a service with places of its own extends it (the storage rules do).
class Table {
public:
    explicit Table(const QStringList &places);

    // Each place split into its components, as given.
    const QList<QStringList> &entries() const { return m_entries; }
    // The path is a sealed place or lies inside one.
    bool isAtOrInside(const QStringList &components) const;
    // The path holds a sealed place deeper down (the home folder itself and "Library" do).
    bool isOnTheWay(const QStringList &components) const;
    // Either of the two.
    bool touches(const QStringList &components) const
    {
        return isAtOrInside(components) || isOnTheWay(components);
    }

private:
    QList<QStringList> m_entries;
};

// The table of places().
const Table &shared();

// Whether the path is a cloud place or lies inside one.
bool isInCloud(const QStringList &components);

} // namespace orvane::sealedPlaces
