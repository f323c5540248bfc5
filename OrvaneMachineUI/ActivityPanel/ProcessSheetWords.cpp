/*
 * Turns one process row into the texts of its sheet: a subtitle and a list of label and value
 * pairs in a fixed order. Most figures come from the row, while the parent's name and the open
 * ports come from details that may still be absent, so the list can be built without them and
 * again once they are there. A missing figure becomes a dash and keeps its place; only the ports
 * row comes and goes.
 */
#include "OrvaneMachineUI/ActivityPanel/ProcessSheetWords.h"

#include "OrvaneDesign/Format/OrvaneFormat.h"
#include "OrvaneMachineUI/Checkup/CheckupWords.h"
#include "OrvaneSpec/Library/WhenWords.h"

namespace orvane::machineui {

using design::OrvaneFormat;

namespace {

const QString processSheetDash = QStringLiteral("—");

} // namespace

QString processSheetSubtitle(const ProcessRow &row)
{
    return row.kindLabel() + QStringLiteral(" · PID ") + QString::number(row.pid)
        + QStringLiteral(" · runs as ") + row.user;
}

QList<SheetFigure> processSheetFigures(const ProcessRow &row, const std::optional<ProcessDetails> &details,
                                       const QDateTime &now, const QLocale &locale)
{
    QList<SheetFigure> figures;
    figures.append({ QStringLiteral("CPU"),
                     formatPercentFigure(1, row.cpuPercent, locale) + QStringLiteral("% of one core") });
    figures.append({ QStringLiteral("CPU time"), formatCPUTime(row.cpuSeconds) });
    // realMemory stands in when memory is unset.
    figures.append(
        { QStringLiteral("Memory"), formatBytesOrDash(row.memory ? row.memory : row.realMemory, locale) });
    figures.append(
        { QStringLiteral("Threads"), row.threads ? QString::number(*row.threads) : processSheetDash });

    // Impact and watts are each optional: both are joined by a dot, one alone has no separator,
    // and neither gives the dash.
    QStringList energy;
    if (row.energyImpact)
        energy.append(QStringLiteral("impact ") + formatPercentFigure(1, *row.energyImpact, locale));
    if (row.watts)
        energy.append(OrvaneFormat::figure(*row.watts, 2, locale) + QStringLiteral(" W"));
    figures.append({ QStringLiteral("Energy"),
                     energy.isEmpty() ? processSheetDash : energy.join(QStringLiteral(" · ")) });

    // Tests whether a total is there, not its size, so 0 bytes is written as a size and only an
    // unknown total as a dash.
    const auto total = [&locale](std::optional<quint64> bytes) {
        return bytes ? OrvaneFormat::bytes(*bytes, locale) : processSheetDash;
    };
    figures.append({ QStringLiteral("Disk"),
                     total(row.diskReadTotal) + QStringLiteral(" read · ") + total(row.diskWrittenTotal)
                         + QStringLiteral(" written") });

    QString started = processSheetDash;
    if (row.started) {
        // The abbreviated date and the short time, without seconds ("Mar 2, 2026, 2:41 PM").
        started = WhenWords(QTimeZone::systemTimeZone(), locale).skeleton(u"yMMMdjm", *row.started)
            + QStringLiteral(" (") + formatTimeSince(row.started, now) + QStringLiteral(" ago)");
    }
    figures.append({ QStringLiteral("Started"), started });

    const QString parentId = row.parent ? QString::number(*row.parent) : processSheetDash;
    // The id comes with the row and the name with the details: first "812", then "bash (812)".
    figures.append({ QStringLiteral("Parent"),
                     details && details->parentName
                         ? *details->parentName + QStringLiteral(" (") + parentId + u')'
                         : parentId });

    // No row until the ports are known; an empty list then says "None", which differs from not
    // knowing. At most six are listed, one to a line.
    if (details && details->ports)
        figures.append(
            { QStringLiteral("Open ports"),
              details->ports->isEmpty() ? QStringLiteral("None") : details->ports->mid(0, 6).join(u'\n') });
    return figures;
}

} // namespace orvane::machineui
