// The areas read from the vitals snapshot and the fast readings: processor, memory, storage,
// battery, energy, network and the system itself.
#include "OrvaneCore/VariantNumber.h"
#include "OrvaneVitals/BatteryDetails.h"
#include "OrvaneVitals/Checkup/CheckupAreas.h"

#include <cmath>
#include <limits>

namespace orvane::vitals::areas {

namespace {

using W = CheckupWords;
using Thermal = VitalsSnapshot::Thermal;
using Pressure = VitalsSnapshot::Pressure;

// A figure as a whole byte count: not a number or below 0 counts 0, beyond 64 bits the largest count.
quint64 wholeBytes(double value)
{
    // The test is negated to catch not-a-number as well: converting it, or a negative figure, to
    // an unsigned integer would be undefined.
    if (!(value > 0))
        return 0;
    // As a double this literal rounds up to 2 to the 64th, so each value that gets past the test
    // fits the conversion below.
    if (value >= 18446744073709551615.0)
        return std::numeric_limits<quint64>::max();
    return quint64(value);
}

// Plain digits without a thousands separator, whatever the locale: 1000 gives "1000".
QString count(qint64 value)
{
    return QString::number(value);
}

} // namespace

// Fills the processor area with load, heat and time since restart. Points from the three add up,
// while the verdict names just the most pressing one of heat and load; a long uptime speaks
// through its own finding instead.
void performance(Area &area)
{
    const QString fine = QStringLiteral("The processor and heat are fine.");
    // Before the first snapshot there is nothing to judge, so the area gets a waiting verdict and
    // no readings, points or findings.
    if (!area.in.snapshot) {
        area.section.verdict = QStringLiteral("Reading the processor.");
        area.scoreLine = fine;
        return;
    }
    const VitalsSnapshot &snapshot = *area.in.snapshot;
    // The load is a share from 0 to 1. 0.85 is busy and exactly 0.8 is not; the same flag decides
    // the status, the points and the verdict, so they cannot disagree.
    const bool busy = snapshot.cpu.total > 0.8;
    // The arguments run id, title, value, meaning, why it matters, status, source and an optional
    // action, the same order as the fields of a CheckupReading.
    area.reading(
        QStringLiteral("cpu"), QStringLiteral("Processor in use"), W::percentText(snapshot.cpu.total),
        QStringLiteral("How much of the processor is working right now, across all its cores."),
        QStringLiteral("Above about 80% for long, apps wait for their turn and the computer feels slow."),
        busy ? CheckupStatus::note : CheckupStatus::good, area.source("host_processor_info", "/proc/stat"),
        checkup::ShowActivity { ActivityTab::cpu });
    // Keeps each heat word beside its status, so the two cannot drift apart.
    struct Heat {
        const char *value;
        CheckupStatus status;
    };
    // Indexed by the integer value of the thermal state, so the rows must follow the order of that
    // enum, and a new state needs a row here. The second row, "Warm", still counts as good.
    static constexpr Heat heats[] = { { "Normal", CheckupStatus::good },
                                      { "Warm", CheckupStatus::good },
                                      { "Hot", CheckupStatus::note },
                                      { "Very hot", CheckupStatus::attention } };
    // Without a readable sensor the heat is not known: no status, and no points either way.
    const Heat heat
        = snapshot.thermal ? heats[int(*snapshot.thermal)] : Heat { "Not readable", CheckupStatus::unknown };
    area.reading(
        QStringLiteral("heat"), QStringLiteral("Heat"), QString::fromUtf8(heat.value),
        snapshot.thermal ? QStringLiteral("The system's own reading of how warm the computer is running.")
                         : VitalsSnapshot::noHeatSensorLine() + u'.',
        QStringLiteral(
            "When it is hot, the system slows the processor to cool it down, and everything takes longer."),
        heat.status, area.source("ProcessInfo.thermalState", "/sys/class/thermal"));
    // Counts whole days as durationText does, so the flag turns on just when the text reaches "14
    // days": 1,209,600 seconds is flagged, one second less reads "13 days" and is not.
    const bool longUp = std::floor(snapshot.uptimeSeconds / 86400) >= 14;
    // Used in both the reading and the finding, so they quote the same time.
    const QString uptime = W::durationText(snapshot.uptimeSeconds);
    area.reading(
        QStringLiteral("uptime"), QStringLiteral("Since restart"), uptime,
        QStringLiteral("How long the computer has run since it last restarted."),
        QStringLiteral("A restart now and then clears memory that apps did not give back and finishes "
                       "installing updates."),
        longUp ? CheckupStatus::note : CheckupStatus::good,
        area.source("sysctl kern.boottime", "/proc/uptime"),
        longUp ? std::optional<CheckupAction>(checkup::Restart {}) : std::nullopt);
    // Load, heat and uptime are charged independently, but the two heat states exclude each other:
    // busy, critical and long up together cost 6 + 14 + 2 = 22. An empty thermal value equals
    // neither state, so an unknown heat adds nothing.
    if (busy)
        area.points += 6;
    if (snapshot.thermal == Thermal::serious)
        area.points += 8;
    if (snapshot.thermal == Thermal::critical)
        area.points += 14;
    if (longUp)
        area.points += 2;
    // The first match wins, so the order is the ranking: very hot, hot, busy. A hot and busy
    // computer is described as hot, though both cost points.
    if (snapshot.thermal == Thermal::critical)
        area.section.verdict = QStringLiteral("The computer is very hot, so the system is slowing it down.");
    else if (snapshot.thermal == Thermal::serious)
        area.section.verdict = QStringLiteral("The computer is hot, so the system is slowing it down.");
    else if (busy)
        area.section.verdict = QStringLiteral("The processor is busy.");
    else if (!snapshot.thermal)
        area.section.verdict = QStringLiteral("The processor is fine."); // of the heat nothing is known
    else
        area.section.verdict = fine;
    // A long uptime leaves the verdict alone, so an area can read as fine and still suggest a
    // restart.
    if (longUp)
        area.findings.append(
            { QStringLiteral("uptime"), CheckupArea::performance, CheckupStatus::note,
              QStringLiteral("Restart when it suits you"),
              QStringLiteral("This computer has been on for ") + uptime
                  + QStringLiteral(" without a restart."),
              QStringLiteral("A restart clears memory apps did not give back and finishes installing "
                             "updates."),
              checkup::Restart {} });
}

// Needs a snapshot in the area's input, as it reads the memory figures directly. Swap can cost
// points by itself, but the verdict and the finding follow the memory pressure alone.
void memory(Area &area)
{
    const VitalsSnapshot::Memory &memory = area.in.snapshot->memory;
    // Both sides become double first, because dividing the integers would drop the fraction: 4 GB
    // of swap against 16 GB of memory is 0.25, not 0.
    const double swapShare = double(memory.swapUsedBytes) / double(memory.totalBytes);
    // This table and the one below share the pressure's integer value as index. Their rows must
    // stay in the enum's order: normal, warning, critical.
    static constexpr const char *values[] = { "Normal", "High", "Very high" };
    static constexpr CheckupStatus statuses[]
        = { CheckupStatus::good, CheckupStatus::note, CheckupStatus::attention };
    const QString pressure = QString::fromUtf8(values[int(memory.pressure)]);
    // One action for both the pressure reading and the finding, so both open the same list.
    const CheckupAction showMemory = checkup::ShowActivity { ActivityTab::memory };
    area.reading(QStringLiteral("pressure"), QStringLiteral("Memory pressure"), pressure,
                 QStringLiteral("How hard the system is working to fit everything open into memory."),
                 QStringLiteral("When it is high, the system squeezes and swaps memory, and apps slow down."),
                 statuses[int(memory.pressure)],
                 area.source("sysctl kern.memorystatus_vm_pressure_level", "/proc/pressure/memory"),
                 showMemory);
    // Plain information: the status is good however much is used, as a full memory alone is no
    // sign of trouble. Pressure is the figure that is judged.
    area.reading(
        QStringLiteral("used"), QStringLiteral("Memory used"),
        W::bytes(memory.usedBytes, W::ByteStyle::memory) + QStringLiteral(" of ")
            + W::bytes(memory.totalBytes, W::ByteStyle::memory),
        QStringLiteral(
            "Memory apps and the system hold now. The system keeps memory busy on purpose: free memory is "
            "wasted memory."),
        std::nullopt, CheckupStatus::good, area.source("host_statistics64 (vm_stat)", "/proc/meminfo"));
    area.reading(
        QStringLiteral("compressed"), QStringLiteral("Compressed"),
        W::bytes(memory.compressedBytes, W::ByteStyle::memory),
        QStringLiteral("Memory the system squeezed to make room, instead of writing it to disk."),
        QStringLiteral("A lot of it means memory is tight; reading it back costs a little processor time."),
        CheckupStatus::good, area.source("vm_stat: Pages occupied by compressor", "/proc/meminfo: Zswap"));
    // The status turns at the same half-of-memory mark that costs points below, so a noted swap
    // reading and its 3 points go together.
    area.reading(
        QStringLiteral("swap"), QStringLiteral("Swap used"),
        W::bytes(memory.swapUsedBytes, W::ByteStyle::memory),
        QStringLiteral("Memory written out to the disk because it did not fit."),
        QStringLiteral("The disk is much slower than memory, so a lot of swap slows the computer down."),
        swapShare > 0.5 ? CheckupStatus::note : CheckupStatus::good,
        area.source("sysctl vm.swapusage", "/proc/meminfo: SwapTotal, SwapFree"));
    // Warning costs 8 and critical 15; swap above half the memory adds 3 to either, or stands
    // alone under normal pressure. Critical pressure with heavy swap therefore costs 18.
    if (memory.pressure == Pressure::warning)
        area.points += 8;
    if (memory.pressure == Pressure::critical)
        area.points += 15;
    if (swapShare > 0.5)
        area.points += 3;
    // Returning here keeps the finding for raised pressure. Swap points already added stay, even
    // though the verdict says there is room.
    if (memory.pressure == Pressure::normal) {
        area.section.verdict = QStringLiteral("There is room for what you have open.");
        return;
    }
    area.section.verdict = QStringLiteral("Memory is tight: closing apps you are not using would help.");
    // Takes its status from the same table as the reading: a note for "High", attention for "Very
    // high". The word is lowered to fit mid-sentence: "Memory pressure is high."
    area.findings.append(
        { QStringLiteral("memory"), CheckupArea::memory, statuses[int(memory.pressure)],
          QStringLiteral("Memory is tight"),
          QStringLiteral("Memory pressure is ") + pressure.toLower()
              + QStringLiteral(". The Memory list shows which apps hold the most."),
          QStringLiteral("When memory runs short, the system swaps to disk and everything slows down."),
          showMemory });
}

// Judges free space, then each drive's self-test, then its wear, and lists local snapshots. The
// verdict starts out as fine and later steps overwrite it, so the order matters: a drive problem
// replaces a disk that is filling up. Points from all steps add up.
void storage(Area &area)
{
    const CheckupSlow &slow = area.in.slow;
    std::optional<double> freeShare;
    area.section.verdict = QStringLiteral("There is room on the disk.");
    // A total of 0 would make the share below a division by zero, so such a disk gets no reading,
    // no points and no finding.
    if (area.in.snapshot && area.in.snapshot->disk.totalBytes != 0) {
        const VitalsSnapshot::Disk &disk = area.in.snapshot->disk;
        freeShare = double(disk.availableBytes) / double(disk.totalBytes);
        // The limits are strict: a share of 0.08 needs attention, 0.15 is a note, and exactly 0.2
        // is good.
        const CheckupStatus status = *freeShare < 0.1 ? CheckupStatus::attention
            : *freeShare < 0.2                        ? CheckupStatus::note
                                                      : CheckupStatus::good;
        // Offered below the same 20% mark that raises the finding, so the finding has its action
        // whenever it appears.
        const auto cleanUp
            = *freeShare < 0.2 ? std::optional<CheckupAction>(checkup::CleanUp {}) : std::nullopt;
        area.reading(
            QStringLiteral("free"), QStringLiteral("Free space"),
            W::bytes(disk.availableBytes, W::ByteStyle::file) + QStringLiteral(" of ")
                + W::bytes(disk.totalBytes, W::ByteStyle::file),
            QStringLiteral("Space you can use now, as the file manager counts it."),
            QStringLiteral(
                "Below about 10% free, the system has no room for updates, swap and caches, and slows "
                "down."),
            status,
            area.source("statfs, URLResourceKey.volumeAvailableCapacityForImportantUsage", "statvfs /"),
            cleanUp);
        // The whole chain is one value, added once. The smallest limit is tested first, as a share
        // of 0.03 is also below 0.1 and 0.2: it costs 20, 0.07 costs 12, 0.15 costs 5 and 0.25
        // nothing.
        area.points += *freeShare < 0.05 ? 20 : *freeShare < 0.1 ? 12 : *freeShare < 0.2 ? 5 : 0;
        if (*freeShare < 0.2) {
            area.section.verdict = QStringLiteral("The disk is getting full.");
            // Shares its status with the reading above, so at 8% free both show attention and at
            // 15% both show a note.
            area.findings.append(
                { QStringLiteral("disk"), CheckupArea::storage, status, QStringLiteral("Free up space"),
                  W::bytes(disk.availableBytes, W::ByteStyle::file) + QStringLiteral(" is free (")
                      + W::percentText(*freeShare)
                      + QStringLiteral("). Clean Up shows what is safe to remove, and asks before "
                                       "anything goes."),
                  QStringLiteral("With little free space the system cannot install updates or swap memory, "
                                 "and slows down."),
                  cleanUp });
        }
    }
    // Each drive is judged by itself, and each one that fails adds its own 20 points and finding:
    // two failing drives cost 40. The name in the reading's id keeps the rows of several drives
    // apart.
    for (const CheckupParsers::Drive &drive : slow.drives) {
        // The comparison ignores case. Any other text, an empty one included, counts as a problem.
        const bool verified = drive.smart.toLower() == u"verified";
        area.reading(QStringLiteral("smart-") + drive.name, QStringLiteral("Drive health"), drive.smart,
                     QStringLiteral(
                         "The internal drive's own self-test (S.M.A.R.T.): \"Verified\" means it reports no "
                         "problems."),
                     QStringLiteral("A drive that reports failing can lose data: back up at once."),
                     verified ? CheckupStatus::good : CheckupStatus::attention,
                     QStringLiteral("system_profiler SPNVMeDataType"));
        if (verified)
            continue;
        area.points += 20;
        // Comes after the free-space step on purpose of order: a drive that may fail outranks a
        // full disk in the one-line verdict.
        area.section.verdict = QStringLiteral("The drive reports a problem.");
        area.findings.append({ QStringLiteral("smart"), CheckupArea::storage, CheckupStatus::attention,
                               QStringLiteral("Back up now: the drive reports a problem"),
                               drive.name + QStringLiteral(" says \"") + drive.smart + QStringLiteral("\"."),
                               QStringLiteral("A failing drive can stop without warning."),
                               W::settings(W::Link::timeMachine) });
    }
    // Skipped as a whole when no health log was read, so the absence of wear figures costs
    // nothing.
    if (const auto &wear = slow.wear) {
        // Any warning bit means attention, however little the drive has worn. Without one the
        // percentage decides: 69 is good, 70 a note and 90 attention.
        const CheckupStatus status = wear->criticalWarning != 0 || wear->percentageUsed >= 90
            ? CheckupStatus::attention
            : wear->percentageUsed >= 70 ? CheckupStatus::note
                                         : CheckupStatus::good;
        // The percentage may pass 100, so it is written with count: percentText would cap 105% at
        // 100%.
        area.reading(
            QStringLiteral("wear"), QStringLiteral("Drive wear"),
            count(wear->percentageUsed) + QStringLiteral("% of its rated life"),
            QStringLiteral("How much of the writing the drive is rated for it has done, as the drive itself "
                           "reports it."),
            QStringLiteral(
                "Drives last years past 100%, but past it the maker no longer promises they will."),
            status, QStringLiteral("IOKit NVMe SMART: Percentage Used"));
        // The figure is a double, so it goes through wholeBytes to become a valid 64-bit count
        // before it is worded.
        area.reading(QStringLiteral("written"), QStringLiteral("Written over its life"),
                     W::bytes(wholeBytes(wear->bytesWritten), W::ByteStyle::file),
                     QStringLiteral("Everything ever written to the drive."), std::nullopt,
                     CheckupStatus::good, QStringLiteral("IOKit NVMe SMART: Data Units Written"));
        // The spare must be strictly above the drive's own threshold: with a threshold of 10, a
        // spare of 11 is good and 10 needs attention.
        area.reading(
            QStringLiteral("spare"), QStringLiteral("Spare blocks"), count(wear->availableSpare) + u'%',
            QStringLiteral("Reserve space the drive uses to replace worn parts. The drive warns below ")
                + count(wear->spareThreshold) + QStringLiteral("%."),
            std::nullopt,
            wear->spareThreshold < wear->availableSpare ? CheckupStatus::good : CheckupStatus::attention,
            QStringLiteral("IOKit NVMe SMART: Available Spare"));
        // The row is left out at zero. The counter is unsigned 64-bit, so it is written directly
        // and not through count, which takes a signed number.
        if (wear->unsafeShutdowns != 0)
            area.reading(
                QStringLiteral("unsafe"), QStringLiteral("Sudden power losses"),
                QString::number(wear->unsafeShutdowns),
                QStringLiteral("Times the drive lost power without shutting down properly, over its life."),
                std::nullopt, CheckupStatus::good, QStringLiteral("IOKit NVMe SMART: Unsafe Shutdowns"));
        // Wear costs a flat 5 points from 80% on. It raises no finding and leaves the verdict as
        // it was, so it shows through its readings and the score.
        if (wear->percentageUsed >= 80)
            area.points += 5;
    }
    // No value means the snapshots were not read, and the row is left out; a value of 0 is a real
    // answer and reads "None".
    if (slow.snapshots)
        area.reading(
            QStringLiteral("snapshots"), QStringLiteral("Local snapshots"),
            *slow.snapshots > 0
                ? W::countText(*slow.snapshots, QStringLiteral("snapshot"), QStringLiteral("snapshots"))
                : QStringLiteral("None"),
            QStringLiteral(
                "Copies of the disk that backups keep on this computer between backups. The system deletes "
                "them by itself when space runs low."),
            std::nullopt, CheckupStatus::good, QStringLiteral("tmutil listlocalsnapshots /"));
}

// Splits early into two cases. Without battery details it describes the power adapter, if known,
// and stops. Otherwise it adds a row for each figure the battery gives, and only wear and a
// service recommendation affect the points and the verdict.
void battery(Area &area)
{
    const auto &snapshot = area.in.snapshot;
    const QString powerSource = area.source("IOPSCopyExternalPowerAdapterDetails", "/sys/class/power_supply");
    // All three must hold before going on, since the rest of the function reads the snapshot and
    // the battery details without testing them again.
    if (!snapshot || !snapshot->power.hasBattery || !snapshot->power.battery) {
        area.section.verdict = QStringLiteral("This computer has no battery: it runs on its power adapter.");
        if (!area.in.adapterDetails)
            return;
        const QVariantMap &details = *area.in.adapterDetails;
        // The adapter's own name is preferred, its wattage is the fallback. With no name and 61
        // watts the row reads "61 W adapter"; with neither there is no row.
        std::optional<QString> value = plist::text(details.value(QStringLiteral("Name")));
        // The number is checked first because adapterText would turn an unusable value into 0 and
        // word it as "0 W adapter".
        if (!value && numberOf(details.value(QStringLiteral("Watts"))))
            value = W::adapterText(details.value(QStringLiteral("Watts")));
        if (value)
            area.reading(QStringLiteral("adapter"), QStringLiteral("Power"), *value,
                         QStringLiteral("What powers this computer."), std::nullopt, CheckupStatus::good,
                         powerSource);
        return;
    }
    const VitalsSnapshot::Power::Battery &battery = *snapshot->power.battery;
    using Condition = VitalsSnapshot::Power::Battery::Condition;
    const QString sys = area.source("IOKit: AppleSmartBattery", "/sys/class/power_supply");
    // An unknown health does not count as worn. 0.79 is worn and 0.8 is not; the flag also sets
    // the reading's status, the points and the verdict.
    const bool worn = battery.health && *battery.health < 0.8;
    if (battery.health)
        area.reading(
            QStringLiteral("health"), QStringLiteral("Maximum capacity"), W::percentText(*battery.health),
            QStringLiteral("What the battery holds now, against what it held new."),
            QStringLiteral("Below 80%, a charge lasts noticeably less, and the battery counts as worn."),
            worn ? CheckupStatus::note : CheckupStatus::good,
            area.source("IOKit: AppleSmartBattery MaxCapacity", "/sys/class/power_supply"));
    // The status changes at 1,000 cycles, the figure named in the text: 999 is good and 1000 a
    // note. Cycles cost no points.
    if (battery.cycleCount)
        area.reading(
            QStringLiteral("cycles"), QStringLiteral("Charge cycles"), count(*battery.cycleCount),
            QStringLiteral(
                "Full charges used so far: two half charges are one cycle. Laptop batteries are rated "
                "for 1,000."),
            std::nullopt, *battery.cycleCount < 1000 ? CheckupStatus::good : CheckupStatus::note,
            area.source("IOKit: AppleSmartBattery CycleCount", "/sys/class/power_supply"));
    // Needs both figures, as "4200 of 5000 mAh" has no meaning with one side missing.
    if (battery.designCapacity && battery.fullChargeCapacity)
        area.reading(QStringLiteral("capacity"), QStringLiteral("Capacity"),
                     count(*battery.fullChargeCapacity) + QStringLiteral(" of ")
                         + count(*battery.designCapacity) + QStringLiteral(" mAh"),
                     QStringLiteral("What it holds full now, and what it held new."), std::nullopt,
                     CheckupStatus::good, sys);
    // This one condition is singled out; each other value is shown as "Normal" with a good status.
    const bool service = battery.condition == Condition::serviceRecommended;
    // The battery's own wording is shown when it has one, with the fixed phrase as fallback. The
    // explanation is added just for a service case.
    area.reading(QStringLiteral("condition"), QStringLiteral("Condition"),
                 service ? battery.conditionWords.value_or(QStringLiteral("Service recommended"))
                         : QStringLiteral("Normal"),
                 QStringLiteral("The system's own judgement of the battery."),
                 service ? std::optional<QString>(
                     QStringLiteral("The system found the battery holds much less than new, or "
                                    "has a fault. The laptop's maker or a repair service "
                                    "can replace it."))
                         : std::nullopt,
                 service ? CheckupStatus::attention : CheckupStatus::good,
                 area.source("IOPowerSources: BatteryHealth", "/sys/class/power_supply"));
    if (area.in.batteryProperties) {
        // The property holds hundredths of a degree: 3050 becomes 30.5 °C. A missing value, zero
        // or a negative one gives no row.
        const auto hundredths = numberOf(area.in.batteryProperties->value(QStringLiteral("Temperature")));
        if (hundredths && *hundredths > 0) {
            // Dividing by 100.0 keeps the fraction. At 40 °C and above the row becomes a note, but
            // no points are taken.
            const double celsius = *hundredths / 100.0;
            area.reading(QStringLiteral("temperature"), QStringLiteral("Battery temperature"),
                         W::temperatureText(celsius),
                         QStringLiteral("How warm the battery is. Batteries last longest kept cool."),
                         std::nullopt, celsius >= 40 ? CheckupStatus::note : CheckupStatus::good,
                         area.source("IOKit: AppleSmartBattery Temperature", "/sys/class/power_supply"));
        }
    }
    if (const auto charge = snapshot->power.charge) {
        QString value = W::percentText(*charge);
        // The time to full is tested first, so one estimate at most follows the percentage: with
        // both given, the charge reads as filling up. With neither, the percentage stands alone.
        if (battery.minutesToFull)
            value += QStringLiteral(", ") + W::fullInText(*battery.minutesToFull);
        else if (battery.minutesToEmpty)
            value += QStringLiteral(", ") + W::leftText(*battery.minutesToEmpty);
        area.reading(
            QStringLiteral("charge"), QStringLiteral("Charge"), value,
            QStringLiteral("How full it is now, and the system's estimate of the time to full or empty."),
            std::nullopt, CheckupStatus::good, area.source("IOPowerSources", "/sys/class/power_supply"));
    }
    // Uses the same id as the adapter row for a computer without a battery. That path returns
    // early, so the two cannot both appear.
    if (battery.adapterWatts)
        area.reading(QStringLiteral("adapter"), QStringLiteral("Charger"),
                     count(*battery.adapterWatts) + QStringLiteral(" W"),
                     QStringLiteral("The power the charger plugged in now can give."), std::nullopt,
                     CheckupStatus::good, powerSource);
    // Optimized charging is a setting of the laptop's own firmware here, not of the system's settings.
    area.reading(QStringLiteral("optimized"), QStringLiteral("Optimized charging"),
                 QStringLiteral("Depends on the laptop"),
                 QStringLiteral(
                     "Many laptops can stop charging at 80%, so the battery ages more slowly. Where this one "
                     "can, its firmware settings or TLP turn it on."),
                 std::nullopt, CheckupStatus::good, QStringLiteral("laptop firmware, TLP"));
    // The two add up: a worn battery that also needs service costs 15.
    if (worn)
        area.points += 5;
    if (service)
        area.points += 10;
    // Service outranks wear, so a battery with both is described by the recommendation.
    area.section.verdict = service ? QStringLiteral("The system recommends servicing the battery.")
        : worn                     ? QStringLiteral("The battery has worn down.")
                                   : QStringLiteral("The battery is healthy.");
    // Wear alone costs points and changes the verdict but raises no finding; only the service
    // recommendation does.
    if (service)
        area.findings.append(
            { QStringLiteral("battery-service"), CheckupArea::battery, CheckupStatus::attention,
              QStringLiteral("Battery service recommended"),
              QStringLiteral("The system says the battery needs service. It still works, but holds less "
                             "charge and may not last the day."),
              QStringLiteral("The laptop's maker or a repair service can replace it."),
              W::settings(W::Link::battery) });
}

// Reports what keeps the computer awake, when it sleeps and what last woke it. It informs without
// scoring: no step here adds points or findings.
void energy(Area &area)
{
    const auto &snapshot = area.in.snapshot;
    // Null covers both a missing snapshot and a snapshot without this part. It points into the
    // area's own input and copies nothing, so it is valid as long as that input is.
    const VitalsSnapshot::Awake *awake = snapshot && snapshot->awake ? &*snapshot->awake : nullptr;
    // Where the system cannot say what keeps it awake (no logind), or nothing has read it yet, "nothing"
    // would be a guess.
    const bool unread = !awake || (!awake->holdersRead && awake->holders.isEmpty());
    // The program's own holds are taken out here, while the test above looked at the full list. If
    // its own hold is the only one, the row therefore reads "Nothing" and not "Not readable".
    const QList<VitalsSnapshot::Awake::Holder> shown
        = awake ? W::otherHolders(awake->holders) : QList<VitalsSnapshot::Awake::Holder> {};
    // Keeps the holders' order, so the first name in the row is the app that the action below
    // would quit.
    QStringList names;
    for (const auto &holder : shown)
        names.append(holder.name);
    // The unreadable case is tested first in both the value and the status, since the list is
    // empty then as well and would read as "Nothing". With several holders the row names them all,
    // but the action is for the first.
    area.reading(
        QStringLiteral("awake"), QStringLiteral("Keeping it awake now"),
        unread                ? QStringLiteral("Not readable")
            : shown.isEmpty() ? QStringLiteral("Nothing")
                              : names.join(QStringLiteral(", ")),
        QStringLiteral("Apps that have told the system not to sleep, such as a video playing or a download."),
        QStringLiteral(
            "An app that keeps the computer awake for no reason uses energy and wears the battery."),
        unread                ? CheckupStatus::unknown
            : shown.isEmpty() ? CheckupStatus::good
                              : CheckupStatus::note,
        area.source("IOPMCopyAssertionsByProcess (pmset -g assertions)", "logind inhibitors"),
        shown.isEmpty()
            ? std::nullopt
            : std::optional<CheckupAction>(checkup::Quit { shown.front().pid, shown.front().name }));
    // No value means the delay is not known and the row is left out. Zero is a real setting that
    // means the computer does not sleep, so it reads "Never" instead of a time.
    if (const auto minutes = awake ? awake->sleepMinutes : std::nullopt)
        area.reading(QStringLiteral("sleep"), QStringLiteral("Sleeps after"),
                     *minutes == 0 ? QStringLiteral("Never") : W::minutesText(*minutes),
                     QStringLiteral("How long the computer waits, idle, before it sleeps."), std::nullopt,
                     CheckupStatus::good, area.source("pmset -g", "GNOME power settings"));
    if (const auto &wake = area.in.slow.lastWake)
        area.reading(
            QStringLiteral("wake"), QStringLiteral("Last woke"), CheckupParsers::wakeReason(*wake),
            QStringLiteral("What woke this computer from sleep last time, as its power manager recorded it."),
            QStringLiteral(
                "A computer that wakes for a network or a device again and again uses energy while you "
                "are away."),
            CheckupStatus::good, QStringLiteral("IOKit: IOPMrootDomain Wake Type"));
    // Tests in the same order as the reading above, so the verdict and the row agree.
    if (unread)
        area.section.verdict = QStringLiteral("This computer cannot say what keeps it awake.");
    else
        area.section.verdict = shown.isEmpty() ? QStringLiteral("Nothing is keeping the computer awake now.")
                                               : QStringLiteral("An app is keeping the computer awake.");
}

// Describes the Wi-Fi link and the current traffic. A weak signal shows in the reading's status
// and the verdict, but nothing here adds points or findings.
void network(Area &area)
{
    // Stands when there is no Wi-Fi information and also when Wi-Fi is on without a signal; the
    // other two cases replace it.
    area.section.verdict = QStringLiteral("Not on Wi-Fi.");
    if (const auto &link = area.in.wifi) {
        // A signal figure is what marks the computer as joined to a network. Wi-Fi that is on
        // without one falls through to "Not connected".
        if (link->isOn && link->rssi) {
            const int rssi = *link->rssi;
            // Signal figures are negative and closer to 0 is stronger, so the tests run from the
            // strongest down, each limit included: -60 is "Excellent", -67 "Good", -75 "Fair" and
            // -76 "Weak".
            const char *quality = rssi >= -60 ? "Excellent"
                : rssi >= -67                 ? "Good"
                : rssi >= -75                 ? "Fair"
                                              : "Weak";
            const QString words = QString::fromUtf8(quality);
            // The status changes at the same -67 as the word, so "Excellent" and "Good" are good
            // while "Fair" and "Weak" are notes.
            area.reading(
                QStringLiteral("rssi"), QStringLiteral("Wi-Fi signal"),
                words + QStringLiteral(" (") + count(rssi) + QStringLiteral(" dBm)"),
                QStringLiteral(
                    "How strongly this computer hears the Wi-Fi router. Closer to 0 is stronger; \u221267 "
                    "dBm is enough for video calls."),
                QStringLiteral(
                    "A weak signal makes everything online slow and calls choppy. Moving closer to "
                    "the router helps."),
                rssi >= -67 ? CheckupStatus::good : CheckupStatus::note,
                area.source("CoreWLAN: rssiValue", "/proc/net/wireless"));
            // The margin is the signal minus the noise, both negative: -60 against -90 gives 30
            // dB. Below 20 dB the row is a note.
            if (const auto noise = link->noise)
                area.reading(
                    QStringLiteral("noise"), QStringLiteral("Noise"),
                    count(*noise) + QStringLiteral(" dBm (") + count(rssi - *noise)
                        + QStringLiteral(" dB above it)"),
                    QStringLiteral(
                        "Radio noise around the computer. The further the signal is above it, the cleaner "
                        "the connection; 25 dB or more is good."),
                    std::nullopt, rssi - *noise < 20 ? CheckupStatus::note : CheckupStatus::good,
                    area.source("CoreWLAN: noiseMeasurement", "/proc/net/wireless"));
            // The rate is a double, and wholeBytes serves here for its range checks and for
            // dropping the fraction: 866.7 reads "866 Mbit/s".
            if (const auto rate = link->transmitRate)
                area.reading(
                    QStringLiteral("rate"), QStringLiteral("Link speed"),
                    QString::number(qint64(wholeBytes(*rate))) + QStringLiteral(" Mbit/s"),
                    QStringLiteral(
                        "How fast this computer and the router can talk right now. Your internet may be "
                        "slower than this."),
                    std::nullopt, CheckupStatus::good, area.source("CoreWLAN: transmitRate", "nl80211"));
            area.section.verdict = QStringLiteral("Wi-Fi signal is ") + words.toLower() + u'.';
        } else if (link->isOn) {
            area.reading(QStringLiteral("wifi"), QStringLiteral("Wi-Fi"), QStringLiteral("Not connected"),
                         QStringLiteral("Wi-Fi is on but not joined to a network."), std::nullopt,
                         CheckupStatus::good, area.source("CoreWLAN", "/proc/net/wireless"));
        } else {
            // Of the three link states, this is the one that offers the Wi-Fi settings, where it
            // can be turned on.
            area.reading(QStringLiteral("wifi"), QStringLiteral("Wi-Fi"), QStringLiteral("Off"),
                         QStringLiteral("This computer's Wi-Fi is turned off."), std::nullopt,
                         CheckupStatus::good, area.source("CoreWLAN: powerOn", "/sys/class/net"),
                         W::settings(W::Link::wifi));
            area.section.verdict = QStringLiteral("Wi-Fi is off.");
        }
    }
    // Stands outside the Wi-Fi test, because the figures cover wired connections too. Both rates
    // are doubles and pass through wholeBytes, so a negative or invalid one reads as zero.
    if (const auto &snapshot = area.in.snapshot)
        area.reading(
            QStringLiteral("traffic"), QStringLiteral("Network now"),
            W::bytes(wholeBytes(snapshot->network.bytesInPerSecond), W::ByteStyle::file)
                + QStringLiteral("/s in, ")
                + W::bytes(wholeBytes(snapshot->network.bytesOutPerSecond), W::ByteStyle::file)
                + QStringLiteral("/s out"),
            QStringLiteral("What this computer is receiving and sending right now, over every connection."),
            std::nullopt, CheckupStatus::good, area.source("getifaddrs", "/proc/net/dev"),
            checkup::ShowActivity { ActivityTab::network });
}

// Lists what the machine says about itself, then its memory and the state of the search index. It
// adds no points or findings, and each row that depends on an optional fact is left out when the
// fact is missing.
void system(Area &area)
{
    const CheckupMachine &machine = area.machine;
    // Only what the firmware names: a container has no DMI, so then no maker or model is claimed.
    if (machine.maker)
        area.reading(QStringLiteral("maker"), QStringLiteral("Maker"), *machine.maker,
                     QStringLiteral("Who made this computer, as its firmware says."), std::nullopt,
                     CheckupStatus::good, area.source("sysctl hw.model", "/sys/class/dmi/id/sys_vendor"));
    if (machine.model)
        area.reading(QStringLiteral("model"), QStringLiteral("Model"), *machine.model,
                     QStringLiteral("This computer's model, as its firmware names it."), std::nullopt,
                     CheckupStatus::good, area.source("sysctl hw.model", "/sys/class/dmi/id/product_name"));
    if (machine.virtualMachine)
        area.reading(
            QStringLiteral("virtual"), QStringLiteral("Virtual machine"), *machine.virtualMachine,
            QStringLiteral("This computer is a virtual machine; this is the hypervisor it runs under."),
            std::nullopt, CheckupStatus::good, area.source("sysctl hw.model", "systemd-detect-virt --vm"));
    if (machine.processorBrand)
        area.reading(QStringLiteral("chip"), QStringLiteral("Chip"), *machine.processorBrand,
                     QStringLiteral("The processor."), std::nullopt, CheckupStatus::good,
                     area.source("sysctl machdep.cpu.brand_string", "/proc/cpuinfo"));
    // The memory the vitals read is the one every other memory figure of the run is out of (a sandbox's
    // made-up computer has its own); the machine's count stands in only without such a reading.
    const auto &snapshot = area.in.snapshot;
    // A snapshot with a total of 0 counts as no reading, so the machine's own figure is used then
    // too.
    const quint64 memory
        = snapshot && snapshot->memory.totalBytes > 0 ? snapshot->memory.totalBytes : machine.physicalMemory;
    area.reading(QStringLiteral("ram"), QStringLiteral("Memory"), W::bytes(memory, W::ByteStyle::memory),
                 QStringLiteral("Memory built into this computer."), std::nullopt, CheckupStatus::good,
                 area.source("ProcessInfo.physicalMemory", "/proc/meminfo"));
    using Indexing = CheckupParsers::Indexing;
    // Has three outcomes, and anything other than on or off is treated as unknown, not as off, so
    // an unread index is not presented as a fault.
    const Indexing indexing = area.in.slow.indexing;
    const CheckupStatus status = indexing == Indexing::on ? CheckupStatus::good
        : indexing == Indexing::off                       ? CheckupStatus::note
                                                          : CheckupStatus::unknown;
    // The settings link is offered just when indexing is known to be off; for an unreadable state
    // there is nothing certain to change.
    area.reading(QStringLiteral("spotlight"), QStringLiteral("Search index"),
                 indexing == Indexing::on        ? QStringLiteral("Indexing on")
                     : indexing == Indexing::off ? QStringLiteral("Indexing off")
                                                 : QStringLiteral("Not readable"),
                 QStringLiteral("Whether search keeps the startup disk's index, so search finds your files."),
                 QStringLiteral("With indexing off, search and many apps' searches find nothing new."),
                 status, area.source("mdutil -s /", notOnLinux),
                 indexing == Indexing::off ? std::optional<CheckupAction>(W::settings(W::Link::spotlight))
                                           : std::nullopt);
    const QString kind
        = machine.virtualMachine ? QStringLiteral("A virtual machine") : QStringLiteral("A computer");
    // With a processor name the sentence reads "A virtual machine with" or "A computer with" and
    // that name. Without one, a virtual machine is still named as such, and any other machine gets
    // "This computer."
    area.section.verdict = machine.processorBrand
        ? kind + QStringLiteral(" with ") + *machine.processorBrand + u'.'
        : machine.virtualMachine ? kind + u'.'
                                 : QStringLiteral("This computer.");
    // The search index decides the whole area's status, as every other row here is fixed at good.
    // A new row that can be anything else would have to be weighed in here.
    area.section.status = status;
}

} // namespace orvane::vitals::areas
