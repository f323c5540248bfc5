// The chosen files of one file page: which paths are chosen, where a Shift-range starts, which item the
// arrow keys move from, and a counter the browser watches to bring the chosen item into view. Every
// operation works on paths and on the listed order (the paths the page shows, in shown order).
#pragma once

#include "OrvaneSpec/Library/FileItem.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

namespace orvane::homeui {

struct FileSelection {
    enum class Modifier { none, toggle, extend };
    enum class Direction { left, right, up, down };

    QSet<QString> ids;
    std::optional<QString> anchor;
    std::optional<QString> focus;
    QSet<QString> base;
    int reveals = 0; // no part of equality

    qsizetype count() const { return ids.size(); }
    bool isEmpty() const { return ids.isEmpty(); }
    bool contains(const QString &id) const { return ids.contains(id); }
    QList<FileItem> chosenItems(const QList<FileItem> &items) const;

    void choose(const QString &id, const QStringList &listed, Modifier modifier);
    void chooseOnly(const QString &id);
    void chooseAll(const QStringList &listed);
    void move(Direction direction, const QStringList &listed, int columns, bool extending);
    void reveal(const QSet<QString> &paths, const QStringList &listed);
    void keepListed(const QStringList &listed);

    bool operator==(const FileSelection &other) const
    {
        return ids == other.ids && anchor == other.anchor && focus == other.focus && base == other.base;
    }
};

// The paths of the items, in order.
QStringList pathsOf(const QList<FileItem> &items);

} // namespace orvane::homeui
