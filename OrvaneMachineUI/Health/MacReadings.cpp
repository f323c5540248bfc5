/*
 * Turns vitals snapshots into calm gauge values and into exact text for the details view. A
 * snapshot becomes shares from 0 to 1, which are eased into an average, and a gauge changes only
 * when that average has moved far enough from what is shown. The details skip the easing and come
 * straight from the latest snapshot, so their numbers can differ from the gauges for a while. Each
 * signal from the model runs both paths: first the easing, then the notice that the details
 * changed.
 */
#include "OrvaneMachineUI/Health/MacReadings.h"

#include "OrvaneDesign/Format/OrvaneFormat.h"
#include "OrvaneMachineUI/Health/VitalsModel.h"
#include "OrvaneMachineUI/Health/VitalsWords.h"

#include <algorithm>
#include <cmath>

namespace orvane::machineui {

using design::OrvaneFormat;

namespace {

// NaN is caught first because every comparison with it is false, so the clamp alone would hand it
// back.
double readingsShare(double value)
{
    return std::isnan(value) ? 0 : std::clamp(value, 0.0, 1.0);
}

// A gauge moves to the average only past a visible step; a difference that is not a number keeps it.
bool readingsMoves(double average, double shown)
{
    return std::abs(average - shown) >= GaugeEasing::step;
}

// Rounds to a whole percent, halves upward: a share of 0.125 gives 12.5 and reads "13%".
QString readingsPercent(double share)
{
    return QString::number(qint64(std::round(share * 100))) + u'%';
}

} // namespace

// An absent snapshot gives the default figures, which still count as reading. A total of zero
// leaves that share at 0 instead of dividing by it.
MacFigures MacFigures::fromSnapshot(const std::optional<VitalsSnapshot> &snapshot)
{
    if (!snapshot)
        return {};
    MacFigures figures;
    figures.isReading = false;
    figures.cpu = readingsShare(snapshot->cpu.total);
    if (snapshot->memory.totalBytes > 0) {
        const double percent = double(snapshot->memory.usedBytes) / double(snapshot->memory.totalBytes) * 100;
        // The negated test sends 100 and above, and also NaN, to a full gauge; readingsShare alone
        // would turn NaN into an empty one.
        figures.memory = !(percent < 100) ? 1 : readingsShare(percent / 100);
    }
    // Used share is what is not available: 250 of 1000 bytes available gives 0.75. The casts to
    // double keep the division from truncating to 0.
    if (snapshot->disk.totalBytes > 0)
        figures.disk
            = readingsShare(1 - double(snapshot->disk.availableBytes) / double(snapshot->disk.totalBytes));
    figures.freeBytes = snapshot->disk.availableBytes;
    return figures;
}

bool GaugeEasing::take(const MacFigures &figures)
{
    if (figures.isReading)
        return false;
    // The first real figures are taken whole, so the gauges do not creep up from zero.
    if (!average || shown.isReading) {
        average = figures;
        shown = figures;
        return true;
    }
    // Each reading closes a quarter of the distance. With average and shown at 0.50, a reading of
    // 0.60 gives 0.525 and the gauge moves; 0.57 gives 0.5175, which is under the 0.02 step, and
    // it stays.
    average->cpu += (figures.cpu - average->cpu) * pull;
    average->memory += (figures.memory - average->memory) * pull;
    average->disk += (figures.disk - average->disk) * pull;
    average->freeBytes = figures.freeBytes;

    MacFigures next = shown;
    if (readingsMoves(average->cpu, shown.cpu))
        next.cpu = average->cpu;
    if (readingsMoves(average->memory, shown.memory))
        next.memory = average->memory;
    // Free bytes change only together with the disk gauge, so the sentence and the ring describe
    // the same moment.
    if (readingsMoves(average->disk, shown.disk)) {
        next.disk = average->disk;
        next.freeBytes = average->freeBytes;
    }
    if (next == shown)
        return false;
    shown = next;
    return true;
}

QString GaugeEasing::sentence(const MacFigures &shown, const QLocale &locale)
{
    if (shown.isReading)
        return QStringLiteral("Reading this computer");
    return OrvaneFormat::joined(
        { QString(QStringLiteral("CPU ") + readingsPercent(shown.cpu)),
          QString(QStringLiteral("Memory ") + readingsPercent(shown.memory)),
          QString(OrvaneFormat::bytes(shown.freeBytes, locale) + QStringLiteral(" free")) });
}

MacReadings::MacReadings(QObject *parent)
    : QObject(parent)
{
}

// Swapping models keeps the eased figures, so the gauges move on from their last values. With a
// null model they stay as they are, while the details go back to "reading".
void MacReadings::setVitals(VitalsModel *vitals)
{
    if (vitals == m_vitals)
        return;
    // The old connection goes first; otherwise the previous model would keep triggering refreshes
    // of the new one.
    disconnect(m_heard);
    m_vitals = vitals;
    if (m_vitals)
        m_heard = connect(m_vitals, &VitalsModel::receivedChanged, this, [this] {
            refresh();
            emit detailsChanged();
        });
    emit vitalsChanged();
    refresh();
    emit detailsChanged();
}

void MacReadings::refresh()
{
    if (!m_vitals)
        return;
    // Stepped on a copy: readings that move nothing shown leave the stored average where it was.
    GaugeEasing stepped = m_easing;
    if (!stepped.take(MacFigures::fromSnapshot(m_vitals->latest())))
        return;
    // Must be read before the stepped copy replaces the stored easing, because afterwards
    // isReading is already false.
    m_firstShown = m_easing.shown.isReading;
    m_easing = stepped;
    emit shownChanged();
}

void MacReadings::ensureSampling()
{
    if (m_vitals)
        m_vitals->ensureSampling();
}

QVariantMap MacReadings::details() const
{
    return detailsOf(m_vitals ? m_vitals->latest() : std::nullopt);
}

// The written numbers are not limited to the 0 to 1 range, only the bars are. Without a snapshot
// the map holds "reading" alone, so its users must check that key before the others.
QVariantMap MacReadings::detailsOf(const std::optional<VitalsSnapshot> &snapshot, const QLocale &locale)
{
    if (!snapshot)
        return { { QStringLiteral("reading"), true } };
    const VitalsSnapshot::Memory &memory = snapshot->memory;
    const VitalsSnapshot::Disk &disk = snapshot->disk;
    const double memoryPercent = VitalsWords::usedPercent(memory.usedBytes, memory.totalBytes);
    const VitalsWords::ByteFigure free = VitalsWords::byteFigure(disk.availableBytes, locale);
    const double cpuPercent = std::isnan(snapshot->cpu.total) ? 0 : snapshot->cpu.total * 100;
    QVariantMap details;
    details.insert(QStringLiteral("reading"), false);
    details.insert(QStringLiteral("cpuNumber"), OrvaneFormat::figure(cpuPercent, 0, locale));
    details.insert(QStringLiteral("cpuBar"), readingsShare(snapshot->cpu.total));
    details.insert(QStringLiteral("cpuCaption"), VitalsWords::cores(snapshot->cpu, locale));
    details.insert(QStringLiteral("memoryNumber"), OrvaneFormat::figure(memoryPercent, 0, locale));
    details.insert(QStringLiteral("memoryBar"), readingsShare(memoryPercent / 100));
    details.insert(QStringLiteral("memoryCaption"),
                   OrvaneFormat::joined(
                       { QString(QStringLiteral("Pressure: ") + VitalsWords::pressure(memory.pressure).word),
                         VitalsWords::memoryUsed(memory, locale) }));
    details.insert(QStringLiteral("storageNumber"),
                   OrvaneFormat::figure(free.value, free.fractionDigits, locale));
    details.insert(QStringLiteral("storageUnit"), free.unit);
    // A total of zero bytes shows an empty bar instead of dividing by zero.
    details.insert(QStringLiteral("storageBar"),
                   disk.totalBytes == 0
                       ? 0.0
                       : readingsShare(1 - double(disk.availableBytes) / double(disk.totalBytes)));
    details.insert(QStringLiteral("storageCaption"),
                   QString(QStringLiteral("of ") + OrvaneFormat::bytes(disk.totalBytes, locale)));
    return details;
}

} // namespace orvane::machineui
