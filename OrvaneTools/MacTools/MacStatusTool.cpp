#include "OrvaneTools/MacTools/MacStatusTool.h"

#include "OrvaneCore/Wording.h"
#include "OrvaneSpec/Concurrency/Clock.h"
#include "OrvaneSpec/Health/VitalsSnapshotJson.h"
#include "OrvaneSpec/HealthServices/VitalsProviding.h"
#include "OrvaneSpec/Json/Coding.h"
#include "OrvaneTools/Wording/Arguments.h"
#include "OrvaneTools/Wording/ToolWording.h"

#include <cmath>
#include <limits>

namespace orvane::tools {

namespace {

// A byte count held to what a signed 64-bit count can say.
QString statusBytes(quint64 bytes)
{
    return byteCountText(std::min<quint64>(bytes, quint64(std::numeric_limits<qint64>::max())));
}

// A rate per second as whole bytes; below 0 or not a number is 0.
QString statusRate(double perSecond)
{
    if (!(perSecond > 0))
        return byteCountText(0);
    if (perSecond >= 9.2e18)
        return statusBytes(std::numeric_limits<quint64>::max());
    return byteCountText(quint64(perSecond));
}

QString statusPressure(VitalsSnapshot::Pressure pressure)
{
    return toString(pressure); // "normal", "warning", "critical"
}

QString statusHeat(std::optional<VitalsSnapshot::Thermal> thermal)
{
    if (!thermal)
        return QStringLiteral("not readable"); // no temperature sensor can be read
    return toString(*thermal); // "nominal", "fair", "serious", "critical"
}

// A share of one core as a whole number, halves away from zero: "13".
QString statusCoreShare(double percent)
{
    return QString::number(qint64(std::round(std::isfinite(percent) ? percent : 0)));
}

ToolFailure noVitals()
{
    return ToolFailure {
        ToolFailure::Kind::precondition,
        QStringLiteral("This computer's status cannot be read: no source of live readings is connected. "
                       "Tell the user the reading could not be taken; do not estimate any number.")
    };
}

} // namespace

MacStatusTool::MacStatusTool(std::shared_ptr<Clock> clock, CancellationFlag cancel)
    : m_spec(QStringLiteral("mac_status"), QStringLiteral("system"),
             QStringLiteral(
                 "Report this computer's CPU, memory, disk space, battery, heat, network and busiest apps "
                 "right now."),
             QStringLiteral("Check this computer"), {}, { Effect::reads }, RiskTier::read,
             Provenance::personal, false, {}, {}, {}, std::nullopt)
    , m_clock(clock ? std::move(clock) : std::shared_ptr<Clock>(std::shared_ptr<void>(), &Clock::system()))
    , m_cancel(std::move(cancel))
{
}

QString MacStatusTool::powerPhrase(const VitalsSnapshot::Power &power)
{
    if (!power.hasBattery || !power.charge)
        return QStringLiteral("on wall power, no battery");
    QString phrase = QStringLiteral("battery ") + percentText(*power.charge) + QStringLiteral(", ");
    if (power.isCharging.value_or(false))
        return phrase + QStringLiteral("charging");
    return phrase + (power.onAC ? QStringLiteral("plugged in") : QStringLiteral("on battery"));
}

QString MacStatusTool::statusDigest(const VitalsSnapshot &s)
{
    QStringList parts {
        QStringLiteral("CPU ") + percentText(s.cpu.total) + QStringLiteral(" busy"),
        QStringLiteral("memory ") + statusBytes(s.memory.usedBytes) + QStringLiteral(" of ")
            + statusBytes(s.memory.totalBytes) + QStringLiteral(" used, pressure ")
            + statusPressure(s.memory.pressure),
        QStringLiteral("disk ") + statusBytes(s.disk.availableBytes) + QStringLiteral(" free of ")
            + statusBytes(s.disk.totalBytes),
        powerPhrase(s.power),
        QStringLiteral("heat ") + statusHeat(s.thermal),
    };
    const VitalsSnapshot::Process *busiest = nullptr;
    for (const VitalsSnapshot::Process &process : s.topProcesses)
        if (!busiest || process.cpuPercent > busiest->cpuPercent)
            busiest = &process;
    if (busiest && busiest->cpuPercent >= 1)
        parts << QStringLiteral("busiest app ") + busiest->name + QStringLiteral(" at ")
                + statusCoreShare(busiest->cpuPercent) + QStringLiteral("% of one core");
    return QStringLiteral("This computer now: ") + parts.join(QStringLiteral("; ")) + QLatin1Char('.');
}

QString MacStatusTool::statusDetail(const VitalsSnapshot &s)
{
    const int kinds = s.cpu.performanceCores + s.cpu.efficiencyCores;
    QString cores;
    if (kinds > 0)
        cores = plural(kinds, "core", "cores") + QStringLiteral(" (")
            + QString::number(s.cpu.performanceCores) + QStringLiteral(" performance, ")
            + QString::number(s.cpu.efficiencyCores) + QStringLiteral(" efficiency)");
    else
        cores = plural(s.cpu.perCore.size(), "core", "cores");
    QStringList lines {
        QStringLiteral("CPU: ") + percentText(s.cpu.total) + QStringLiteral(" busy across ") + cores,
        QStringLiteral("Memory: ") + statusBytes(s.memory.usedBytes) + QStringLiteral(" used of ")
            + statusBytes(s.memory.totalBytes) + QStringLiteral(" (apps ") + statusBytes(s.memory.appBytes)
            + QStringLiteral(", wired ") + statusBytes(s.memory.wiredBytes) + QStringLiteral(", compressed ")
            + statusBytes(s.memory.compressedBytes) + QStringLiteral("); swap in use ")
            + statusBytes(s.memory.swapUsedBytes) + QStringLiteral("; pressure ")
            + statusPressure(s.memory.pressure),
        QStringLiteral("Disk: ") + statusBytes(s.disk.availableBytes) + QStringLiteral(" free of ")
            + statusBytes(s.disk.totalBytes),
        QStringLiteral("Power: ") + powerPhrase(s.power),
        QStringLiteral("Heat: ") + statusHeat(s.thermal),
    };
    if (s.gpu)
        lines << QStringLiteral("Graphics: ") + percentText(*s.gpu) + QStringLiteral(" busy");
    lines << QStringLiteral("Network: ") + statusRate(s.network.bytesInPerSecond)
            + QStringLiteral(" down and ") + statusRate(s.network.bytesOutPerSecond)
            + QStringLiteral(" up per second");
    lines << QStringLiteral("Running for: ") + durationText(s.uptimeSeconds);
    if (!s.topProcesses.isEmpty()) {
        QStringList busiest;
        for (const VitalsSnapshot::Process &process : s.topProcesses.mid(0, 5))
            busiest << process.name + QLatin1Char(' ') + statusCoreShare(process.cpuPercent)
                    + QStringLiteral("% of one core, ") + statusBytes(process.memoryBytes);
        lines << QStringLiteral("Busiest apps: ") + busiest.join(QStringLiteral("; "));
    }
    return lines.join(QLatin1Char('\n'));
}

QCoro::Task<QList<VitalsSample>> MacStatusTool::readingHistory(VitalsProviding &vitals,
                                                               VitalsSnapshot snapshot)
{
    QList<VitalsSample> history;
    const QList<VitalsSample> recent = co_await vitals.recentSamples();
    for (const VitalsSample &sample : recent)
        if (sample.at <= snapshot.at)
            history << sample;
    if (history.isEmpty() || history.last().at != snapshot.at)
        history << VitalsSample::fromSnapshot(snapshot);
    while (history.size() < 6 && !m_cancel.isCancelled()) {
        co_await m_clock->sleep(std::chrono::milliseconds(200), m_cancel);
        const VitalsSnapshot next = co_await vitals.snapshot();
        if (!history.isEmpty() && next.at <= history.last().at)
            break;
        history << VitalsSample::fromSnapshot(next);
    }
    co_return history;
}

QCoro::Task<Expected<QList<Change>, ToolError>> MacStatusTool::planCall(ToolCall call, ToolContext context)
{
    const auto arguments = Arguments::make(call, m_spec);
    if (!arguments)
        co_return unexpected(arguments.error());
    if (!context.vitals)
        co_return unexpected(noVitals());
    co_return QList<Change> {};
}

QCoro::Task<Expected<ToolResult, ToolError>> MacStatusTool::runCall(ToolCall call, ToolContext context)
{
    const auto arguments = Arguments::make(call, m_spec);
    if (!arguments)
        co_return unexpected(arguments.error());
    if (!context.vitals)
        co_return unexpected(noVitals());
    const std::shared_ptr<VitalsProviding> vitals = context.vitals;
    const VitalsSnapshot snapshot = co_await vitals->snapshot();
    ToolResult result;
    result.digest = statusDigest(snapshot);
    result.detail = statusDetail(snapshot);
    if (const auto json = json::toJson(snapshot))
        result.data = JSONValue::fromPairs({ { "reading", JSONValue::fromJson(*json) } });
    QList<VitalsSample> history = co_await readingHistory(*vitals, snapshot);
    result.rich = RichResult::mac(MacReading { snapshot, std::move(history) });
    co_return result;
}

} // namespace orvane::tools
