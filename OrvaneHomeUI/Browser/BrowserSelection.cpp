/*
 * Works out which paths are chosen after a click, an arrow key, a reveal or a change of the listed
 * files. Clicks and arrows meet in `choose`, which keeps `ids`, `anchor`, `focus` and `base` in
 * step. `base` holds what a Shift-range is added to, so it has to change whenever the choice is
 * made afresh. The listed order decides what lies between two paths and which one an arrow
 * reaches.
 */
#include "OrvaneHomeUI/Browser/BrowserSelection.h"

namespace orvane::homeui {

QList<FileItem> FileSelection::chosenItems(const QList<FileItem> &items) const
{
    QList<FileItem> chosen;
    for (const FileItem &item : items)
        if (ids.contains(item.path))
            chosen.append(item);
    return chosen;
}

void FileSelection::choose(const QString &id, const QStringList &listed, Modifier modifier)
{
    if (modifier == Modifier::toggle) {
        if (!ids.remove(id))
            ids.insert(id);
        // The toggled choice becomes the base, so a later range adds to it: with a and d toggled
        // in turn, extending to f gives a, d, e and f.
        base = ids;
        anchor = id;
        focus = id;
        return;
    }
    if (modifier == Modifier::extend && anchor) {
        const qsizetype from = listed.indexOf(*anchor);
        if (from >= 0) {
            QSet<QString> span;
            const qsizetype to = listed.indexOf(id);
            if (to < 0) {
                // A path that is not listed has no place to span to, so it joins the base alone.
                span.insert(id);
            } else {
                for (qsizetype i = std::min(from, to); i <= std::max(from, to); ++i)
                    span.insert(listed[i]);
            }
            // Built from `base`, not from `ids`, so a range can shrink: from anchor b, extending
            // to d and then to c leaves only b and c.
            ids = base | span;
            focus = id;
            return;
        }
    }
    // Extending without an anchor, or from one no longer listed, counts as a plain choice.
    chooseOnly(id);
}

void FileSelection::chooseOnly(const QString &id)
{
    ids = { id };
    base.clear();
    anchor = id;
    focus = id;
}

void FileSelection::chooseAll(const QStringList &listed)
{
    ids = QSet<QString>(listed.begin(), listed.end());
    base.clear();
    anchor = listed.isEmpty() ? std::nullopt : std::optional(listed.first());
    if (!focus || !ids.contains(*focus))
        focus = anchor;
}

void FileSelection::move(Direction direction, const QStringList &listed, int columns, bool extending)
{
    if (listed.isEmpty())
        return;
    // At least 1, since the row arithmetic below divides by it.
    const qsizetype width = std::max(columns, 1);
    const qsizetype i = focus ? listed.indexOf(*focus) : -1;
    if (i < 0) {
        const bool backwards = direction == Direction::left || direction == Direction::up;
        choose(backwards ? listed.last() : listed.first(), listed, Modifier::none);
        return;
    }
    const qsizetype last = listed.size() - 1;
    qsizetype target = i;
    switch (direction) {
    case Direction::left:
        target = i - 1;
        break;
    case Direction::right:
        target = i + 1;
        break;
    case Direction::up:
        target = i - width;
        break;
    case Direction::down:
        if (i + width <= last)
            target = i + width;
        else
            target = (i / width < last / width) ? last : i;
        break;
    }
    if (target == i || target < 0 || target > last)
        return;
    choose(listed[target], listed, extending ? Modifier::extend : Modifier::none);
}

void FileSelection::reveal(const QSet<QString> &paths, const QStringList &listed)
{
    QStringList chosen;
    for (const QString &path : listed)
        if (paths.contains(path))
            chosen.append(path);
    ids = QSet<QString>(chosen.begin(), chosen.end());
    base = ids;
    if (chosen.isEmpty()) {
        anchor.reset();
        focus.reset();
        return;
    }
    anchor = chosen.first();
    focus = chosen.first();
    // Counted even when the same files are revealed again, which the other fields would not show.
    ++reveals;
}

void FileSelection::keepListed(const QStringList &listed)
{
    const QSet<QString> shown(listed.begin(), listed.end());
    ids &= shown;
    // The base is trimmed too, or the next range would bring back paths that are gone from the
    // list.
    base &= shown;
    if (anchor && !shown.contains(*anchor))
        anchor.reset();
    if (focus && !shown.contains(*focus))
        focus.reset();
}

QStringList pathsOf(const QList<FileItem> &items)
{
    QStringList paths;
    paths.reserve(items.size());
    for (const FileItem &item : items)
        paths.append(item.path);
    return paths;
}

} // namespace orvane::homeui
