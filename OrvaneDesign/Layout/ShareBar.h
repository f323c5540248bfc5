// The share bar's arithmetic: which parts of a whole are drawn and at what share, what the bar reads
// out, and where the gliding layer places each part. A part keeps its place by its id, so a part that
// leaves the bar stays at zero width and grows back from there when it returns.
#pragma once

#include <QList>
#include <QMap>
#include <QString>

namespace orvane::design {

struct SharePart {
    QString id;
    QString title;
    quint64 bytes = 0;
    QString size; // already written for display
    bool operator==(const SharePart &) const = default;
};

struct Share {
    QString id;
    double share = 0; // of the whole, not of the parts' sum
    bool operator==(const Share &) const = default;
};

struct SharePlace {
    double x = 0;
    double width = 0;
    bool operator==(const SharePlace &) const = default;
};

namespace ShareBar {

// The parts with bytes, in order, each as its bytes over the total (a total of 0 counts as 1).
QList<Share> shares(const QList<SharePart> &parts, quint64 total);
// Every part, those of 0 bytes included: "title size" joined by ", ".
QString readOut(const QList<SharePart> &parts);

} // namespace ShareBar

// Where each share's segment lies on a bar `width` wide; segments of ids seen before but no longer
// shown keep their x and get zero width.
class GlidingShares {
public:
    // Takes a new list; answers whether it differs from the last (in shares or in ids, in order).
    bool apply(const QList<Share> &shares);
    // Each id seen so far with its place on a bar this wide: a running start of the unclamped shares,
    // widths clamped to 0…1 of the bar.
    QMap<QString, SharePlace> place(double width);

private:
    QList<Share> m_current;
    QMap<QString, SharePlace> m_places;
};

} // namespace orvane::design
