// The words of the process sheet: the subtitle under a process's name and the rows of its figures,
// from the row and, once they have arrived, its slower details.
#pragma once

#include "OrvaneSpec/Health/ActivitySample.h"

#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QString>

#include <optional>

namespace orvane::machineui {

struct SheetFigure {
    QString label;
    QString value;

    bool operator==(const SheetFigure &) const = default;
};

// The kind, " · PID ", the pid and " · runs as " the user.
QString processSheetSubtitle(const ProcessRow &row);

// CPU, CPU time, Memory, Threads, Energy, Disk, Started, Parent, and Open ports once the details
// carry them; the path's row is the view's own. No signer: programs here carry no signatures.
QList<SheetFigure> processSheetFigures(const ProcessRow &row, const std::optional<ProcessDetails> &details,
                                       const QDateTime &now, const QLocale &locale);

} // namespace orvane::machineui
