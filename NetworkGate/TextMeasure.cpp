/*
 * Counts grapheme clusters by stepping a boundary finder through the text.
 */
#include "NetworkGate/TextMeasure.h"

#include <QTextBoundaryFinder>

namespace orvane::gate {

qsizetype userPerceivedLength(const QString &text)
{
    if (text.isEmpty())
        return 0;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype count = 0;
    // From position 0, each step ends one cluster.
    while (finder.toNextBoundary() != -1)
        ++count;
    return count;
}

} // namespace orvane::gate
