// Which of the process table's optional columns fit the width the panel gives it. The less important
// columns go first, one at a time, until the rest fit; the name and each tab's main figures are never
// hidden. Every pass sets all twelve optional columns, so a column the room allows again comes back.
#pragma once

#include "OrvaneSpec/Health/Checkup.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

namespace orvane::machineui {

// The optional columns in the order they are hidden.
const QStringList &hiddenColumnOrder();

// The columns to hide for `room` points; none while the room is not measured (0 or less), when the
// columns stay as they are.
std::optional<QSet<QString>> fitColumns(ActivityTab tab, double room);

// Sets the visibility of each optional column to the fitting's and answers the ids that changed, in
// hiding order; a column already as wanted is not written. A column not in `visible` is shown.
QStringList applyColumnFit(const QSet<QString> &hidden, QHash<QString, bool> &visible);

} // namespace orvane::machineui
