/*
 * Simulates a computer under load from two fixed tables, one of processes and one of apps, in a
 * busy or a calm scene. The constructor copies the scene's rows into a record behind a lock and
 * writes it; from then on, moving a process to the background or quitting an app edits that
 * record. Each load reading is worked out afresh from the record, so an act shows in the next
 * reading's processor and memory figures. A process is tied to its app by id or by bundle path,
 * which is why the two tables have to agree on both.
 */
#include "OrvaneQuonLive/StandIn/StandInProcesses.h"

#include "OrvaneSpec/Health/LoadReadingJson.h"
#include "OrvaneSpec/Support/BuildFacts.h"

#include <algorithm>
#include <cmath>

namespace orvane::json {

ORVANE_RECORD_CODER(live::StandInProcesses::Record)

auto Coder<live::StandInProcesses::Record>::fields()
{
    using R = live::StandInProcesses::Record;
    return std::tuple {
        field("scene", &R::scene),
        field("processes", &R::processes),
        field("apps", &R::apps),
        field("events", &R::events),
    };
}
ORVANE_RECORD_CODER_BODY(live::StandInProcesses::Record)

} // namespace orvane::json

namespace orvane::live {

namespace {

constexpr quint64 mebibyte = 1'048'576;
// Marks a process without an energy figure. It differs from 0, which would be a real reading, and
// the exact comparison works because the same constant is stored and compared.
constexpr double noEnergy = -1;

// One row serves both scenes: a busy and a calm figure for processor use and for power, a single
// one for memory. The percentages count one core as 100, so ffmpeg's 162 is more than one core. A
// row marked busyOnly is left out of the calm scene.
struct SeedProcess {
    qint32 pid;
    quint64 started;
    const char *name;
    const char *command;
    const char *path;
    const char *app; // null: none
    bool mine;
    double busyPercent;
    double calmPercent;
    quint64 memoryMiB;
    double busyWatts; // noEnergy: none
    double calmWatts;
    bool busyOnly;
};

constexpr char chromeRenderer[]
    = "/Applications/Google Chrome.app/Contents/Frameworks/Google Chrome "
      "Framework.framework/Versions/Current/"
      "Helpers/Google Chrome Helper (Renderer).app/Contents/MacOS/Google Chrome Helper (Renderer)";
constexpr char chromeGpu[]
    = "/Applications/Google Chrome.app/Contents/Frameworks/Google Chrome "
      "Framework.framework/Versions/Current/"
      "Helpers/Google Chrome Helper (GPU).app/Contents/MacOS/Google Chrome Helper (GPU)";
constexpr char swiftFrontend[]
    = "/Applications/Xcode.app/Contents/Developer/Toolchains/XcodeDefault.xctoolchain/usr/bin/swift-frontend";
// Used in both tables, so that a helper's app path and the app's bundle are the same text;
// reading() and quitApp() join them by it.
constexpr char chrome[] = "/Applications/Google Chrome.app";
constexpr char xcode[] = "/Applications/Xcode.app";

// clang-format off
constexpr SeedProcess seeds[] = {
    { 520, 1050, "FaceTime", "FaceTime", "/System/Applications/FaceTime.app/Contents/MacOS/FaceTime", "/System/Applications/FaceTime.app", true, 38, 2, 1150, 2.4, 0.1, false },
    { 612, 1100, "Google Chrome", "Google Chrome", "/Applications/Google Chrome.app/Contents/MacOS/Google Chrome", chrome, true, 4, 4, 620, 0.2, 0.2, false },
    { 6120, 1120, "Google Chrome", "Google Chrome Helper (Renderer)", chromeRenderer, chrome, true, 58, 3, 980, 2.1, 0.1, false },
    { 6131, 1131, "Google Chrome", "Google Chrome Helper (Renderer)", chromeRenderer, chrome, true, 27, 1, 830, 1.0, 0.05, false },
    { 6140, 1140, "Google Chrome", "Google Chrome Helper (GPU)", chromeGpu, chrome, true, 9, 1, 410, 0.4, 0.4, false },
    { 640, 1150, "Xcode", "Xcode", "/Applications/Xcode.app/Contents/MacOS/Xcode", xcode, true, 3, 3, 1900, 0.2, 0.2, false },
    { 733, 1200, "Photos", "Photos", "/System/Applications/Photos.app/Contents/MacOS/Photos", "/System/Applications/Photos.app", true, 0.4, 0.4, 1430, noEnergy, noEnergy, false },
    { 744, 1300, "Mail", "Mail", "/System/Applications/Mail.app/Contents/MacOS/Mail", "/System/Applications/Mail.app", true, 0.6, 0.6, 760, noEnergy, noEnergy, false },
    { 410, 400, "Finder", "Finder", "/System/Library/CoreServices/Finder.app/Contents/MacOS/Finder", "/System/Library/CoreServices/Finder.app", true, 0.5, 0.5, 240, noEnergy, noEnergy, false },
    { 880, 2000, "Orvane", "Orvane", "/Applications/Orvane.app/Contents/MacOS/Orvane", "/Applications/Orvane.app", true, 6, 6, 380, 0.3, 0.3, false },
    { 405, 405, "Dock", "Dock", "/System/Library/CoreServices/Dock.app/Contents/MacOS/Dock", "/System/Library/CoreServices/Dock.app", true, 2, 2, 120, 0.05, 0.05, false },
    { 702, 700, "photoanalysisd", "photoanalysisd", "/System/Library/PrivateFrameworks/PhotoAnalysis.framework/Versions/A/Support/photoanalysisd", nullptr, true, 8, 1, 300, 0.2, 0.2, false },
    { 160, 160, "WindowServer", "WindowServer", "/System/Library/PrivateFrameworks/SkyLight.framework/Resources/WindowServer", nullptr, false, 22, 9, 1300, noEnergy, noEnergy, false },
    { 330, 330, "mds_stores", "mds_stores", "/System/Library/Frameworks/CoreServices.framework/Versions/A/Frameworks/Metadata.framework/Versions/A/Support/mds_stores", nullptr, false, 12, 2, 240, noEnergy, noEnergy, false },
    { 4211, 4000, "ffmpeg", "ffmpeg", "/opt/homebrew/bin/ffmpeg", nullptr, true, 162, 162, 410, 6.2, 6.2, true },
    { 4520, 4200, "swift-frontend", "swift-frontend", swiftFrontend, xcode, true, 92, 92, 700, 3.4, 3.4, true },
    { 4533, 4210, "swift-frontend", "swift-frontend", swiftFrontend, xcode, true, 74, 74, 620, 2.8, 2.8, true },
};

// The id and start time are those of the app's main process in `seeds`, for example 612 and 1100
// for Google Chrome. Memory and processor use are not given here, since reading() adds them up
// from the processes.
struct SeedApp {
    const char *name;
    qint32 pid;
    quint64 started;
    const char *bundle;
    const char *identifier; // null: this application's own, when the build names one
    bool isFront;
    double busyUnused;
    double calmUnused;
    bool busyKeepsAwake;
};

constexpr SeedApp seedAppRows[] = {
    { "FaceTime", 520, 1050, "/System/Applications/FaceTime.app", "com.apple.FaceTime", true, 0, 0, true },
    { "Google Chrome", 612, 1100, chrome, "com.google.Chrome", false, 18, 40, false },
    { "Xcode", 640, 1150, xcode, "com.apple.dt.Xcode", false, 9, 25, false },
    { "Photos", 733, 1200, "/System/Applications/Photos.app", "com.apple.Photos", false, 95, 95, false },
    { "Mail", 744, 1300, "/System/Applications/Mail.app", "com.apple.mail", false, 52, 52, false },
    { "Finder", 410, 400, "/System/Library/CoreServices/Finder.app", "com.apple.finder", false, 300, 300, false },
    { "Orvane", 880, 2000, "/Applications/Orvane.app", nullptr, false, 0, 0, false },
};
// clang-format on

quint64 memoryBesidesApps(StandInProcesses::Scene scene)
{
    // A fixed share for everything outside the app rows. Processes that belong to no listed app,
    // such as ffmpeg or Dock, are not added to the used memory separately.
    return (scene == StandInProcesses::Scene::busy ? 11'350 : 6'200) * mebibyte;
}

// The lead ends in a space, so what is left begins with the name: "quit Mail" gives "Mail", and
// "background ffmpeg 4211" gives "ffmpeg 4211".
QStringList eventsAfter(const QStringList &events, QLatin1String lead)
{
    QStringList found;
    for (const QString &event : events)
        if (event.startsWith(lead))
            found.append(event.mid(lead.size()));
    return found;
}

} // namespace

// Lists every move to the background, also one undone later, because going back is noted as a
// separate "usual" event.
QStringList StandInProcesses::Record::backgrounded() const
{
    return eventsAfter(events, QLatin1String("background "));
}

QStringList StandInProcesses::Record::quitApps() const
{
    return eventsAfter(events, QLatin1String("quit "));
}

quint64 StandInProcesses::swapUsed(VitalsSnapshot::Pressure pressure)
{
    // Half a gibibyte for warning and critical alike; reading() passes in the pressure it has just
    // worked out.
    return pressure == VitalsSnapshot::Pressure::normal ? 0 : 536'870'912;
}

VitalsSnapshot::Disk StandInProcesses::disk()
{
    return { 494'384'795'648, 186'420'318'208 };
}

// Gives the figures of StandInProcesses::disk() for any path, so a volume check and a load reading
// agree.
std::optional<platform::VolumeCapacity> StandInVolume::read(const QString &) const
{
    const VitalsSnapshot::Disk disk = StandInProcesses::disk();
    return platform::VolumeCapacity { disk.totalBytes, disk.availableBytes };
}

QList<LoadProcess> StandInProcesses::seedProcesses(Scene scene)
{
    const bool busy = scene == Scene::busy;
    QList<LoadProcess> processes;
    for (const SeedProcess &seed : seeds) {
        if (seed.busyOnly && !busy)
            continue;
        LoadProcess process;
        process.pid = seed.pid;
        process.started = seed.started;
        process.name = QString::fromUtf8(seed.name);
        process.command = QString::fromUtf8(seed.command);
        process.path = QString::fromUtf8(seed.path);
        if (seed.app)
            process.app = QString::fromUtf8(seed.app);
        process.isMine = seed.mine;
        process.cpuPercent = busy ? seed.busyPercent : seed.calmPercent;
        process.memoryBytes = seed.memoryMiB * mebibyte;
        // energyWatts stays unset when the row has no figure, so it cannot be taken for zero
        // watts.
        if (const double watts = busy ? seed.busyWatts : seed.calmWatts; watts != noEnergy)
            process.energyWatts = watts;
        process.parent = 400;
        // Kept in step with the age of 600 seconds: 162 percent over that time is 972 seconds of
        // processor time.
        process.cpuSeconds = process.cpuPercent / 100 * 600;
        process.age = 600;
        processes.append(process);
    }
    // Busiest first, and the lower id first among equals. In the calm scene Xcode (640) and a
    // Chrome helper (6120) both stand at 3 percent, so Xcode comes first.
    std::stable_sort(processes.begin(), processes.end(), [](const LoadProcess &a, const LoadProcess &b) {
        if (a.cpuPercent != b.cpuPercent)
            return a.cpuPercent > b.cpuPercent;
        return a.pid < b.pid;
    });
    return processes;
}

QList<LoadApp> StandInProcesses::seedApps(Scene scene)
{
    const bool busy = scene == Scene::busy;
    QList<LoadApp> apps;
    for (const SeedApp &seed : seedAppRows) {
        LoadApp app;
        app.name = QString::fromUtf8(seed.name);
        app.pid = seed.pid;
        app.started = seed.started;
        app.bundle = QString::fromUtf8(seed.bundle);
        if (seed.identifier)
            app.bundleIdentifier = QString::fromUtf8(seed.identifier);
        else if (const auto own = BuildFacts::bundleIdentifier())
            app.bundleIdentifier = *own;
        app.isFront = seed.isFront;
        app.unusedMinutes = busy ? seed.busyUnused : seed.calmUnused;
        // Holds for FaceTime in the busy scene only, the one row with the flag set.
        app.keepsAwake = busy && seed.busyKeepsAwake;
        apps.append(app);
    }
    return apps;
}

StandInProcesses::StandInProcesses(Scene scene, RecordFile file, QSet<QString> asksToSave)
    : m_file(std::move(file))
    , m_asksToSave(std::move(asksToSave))
    , m_record(Record { scene, seedProcesses(scene), seedApps(scene), {} })
{
    // The starting state is written at once, so the file shows the scene before any act.
    m_record.withLock([this](const Record &record) {
        m_file.makeFolder();
        m_file.write(record);
    });
}

StandInProcesses::Record StandInProcesses::recorded() const
{
    return m_record.withLock([](const Record &record) { return record; });
}

// Takes no measurement and does not wait: `seconds` is only passed back in the reading. The whole
// sum is done under the lock, so processes, apps and totals describe the same moment.
LoadReading StandInProcesses::reading(double seconds) const
{
    return m_record.withLock([seconds](const Record &record) {
        double foreground = 0;
        double background = 0;
        for (const LoadProcess &process : record.processes)
            (process.isBackground ? background : foreground) += process.cpuPercent;
        LoadReading reading;
        reading.at = QDateTime::currentDateTimeUtc();
        reading.seconds = seconds;
        // Background work counts towards the efficiency cores only, and foreground work weighs
        // mostly on the performance cores. The busy scene starts with 518.5 percent in the
        // foreground, which gives about 0.83 and 0.35. With ffmpeg's 162 in the background the
        // figures become about 0.61 and 0.51. Neither can pass 0.97.
        const double performance = std::min(0.12 + foreground / 400 * 0.55, 0.97);
        const double efficiency = std::min(0.18 + foreground / 600 * 0.2 + background / 600 * 0.8, 0.97);
        reading.performance = performance;
        reading.efficiency = efficiency;
        // An average weighted by the number of cores; it holds as long as the two core counts add
        // up to 10.
        reading.processor = (performanceCores * performance + efficiencyCores * efficiency) / 10;
        reading.performanceCores = performanceCores;
        reading.efficiencyCores = efficiencyCores;
        quint64 used = memoryBesidesApps(record.scene);
        // A copy, because the sums are added to it. Adding to the record's own apps would count
        // the same processes again at the next reading.
        for (LoadApp app : record.apps) {
            for (const LoadProcess &process : record.processes) {
                // A process that matches by id and by bundle is still added once. In the busy
                // scene Xcode gets its own process and two compilers: 3,220 MiB and 169 percent.
                if (process.pid == app.pid || process.app == app.bundle) {
                    app.memoryBytes += process.memoryBytes;
                    app.cpuPercent += process.cpuPercent;
                }
            }
            used += app.memoryBytes;
            reading.apps.append(app);
        }
        // The busy scene starts at 11,350 + 10,020 = 21,370 MiB, the calm one at 6,200 + 8,700 =
        // 14,900 MiB. Quitting an app lowers this by the memory of its processes.
        reading.memoryUsed = used;
        reading.memoryTotal = memoryTotal;
        // Converted before dividing, as whole numbers would give 0 for any share below one. A
        // share of exactly 0.85 is still normal.
        const double share = double(used) / double(memoryTotal);
        reading.pressure = share > 0.95 ? VitalsSnapshot::Pressure::critical
            : share > 0.85              ? VitalsSnapshot::Pressure::warning
                                        : VitalsSnapshot::Pressure::normal;
        reading.processes = record.processes;
        reading.orvane = ownPID;
        reading.swapUsed = swapUsed(reading.pressure);
        reading.thermal = VitalsSnapshot::Thermal::nominal;
        reading.disk = disk();
        reading.batteryHealth = batteryHealth;
        return reading;
    });
}

QCoro::Task<std::optional<LoadReading>> StandInProcesses::readLoad(double seconds)
{
    co_return reading(seconds);
}

// The id and the start time must both match; a process that has been quit gives nothing, not
// false.
QCoro::Task<std::optional<bool>> StandInProcesses::isInBackground(qint32 pid, quint64 started)
{
    co_return m_record.withLock([&](const Record &record) -> std::optional<bool> {
        for (const LoadProcess &process : record.processes)
            if (process.pid == pid && process.started == started)
                return process.isBackground;
        return std::nullopt;
    });
}

// A pair of id and start time that is not in the record counts as gone, and this is checked before
// permission. A refused call changes and writes nothing, while repeating a state already set
// succeeds and is noted again.
QCoro::Task<Expected<Done, ProcessControlFailure>> StandInProcesses::setBackground(qint32 pid,
                                                                                   quint64 started, bool into)
{
    co_return m_record.withLock([&](Record &record) -> Expected<Done, ProcessControlFailure> {
        const auto found
            = std::find_if(record.processes.begin(), record.processes.end(),
                           [&](const LoadProcess &p) { return p.pid == pid && p.started == started; });
        if (found == record.processes.end())
            return unexpected(ProcessControlFailure::gone());
        // Besides this app itself, it refuses other users' processes and whatever lies under
        // "/System/". FaceTime and Photos are therefore refused although they are marked as the
        // user's own, while ffmpeg and the Chrome helpers are allowed.
        if (pid == ownPID || !found->isMine || found->path.startsWith(QLatin1String("/System/")))
            return unexpected(ProcessControlFailure::notAllowed());
        found->isBackground = into;
        record.events.append((into ? QStringLiteral("background ") : QStringLiteral("usual ")) + found->name
                             + u' ' + QString::number(pid));
        m_file.write(record);
        return Done {};
    });
}

// Finds the app by id alone. An app that is no longer there counts as quit, even if its name is in
// m_asksToSave; a refusal answers false and leaves the record as it was.
QCoro::Task<bool> StandInProcesses::quitApp(LoadApp app)
{
    co_return m_record.withLock([&](Record &record) {
        const auto found = std::find_if(record.apps.begin(), record.apps.end(),
                                        [&](const LoadApp &a) { return a.pid == app.pid; });
        if (found == record.apps.end())
            return true;
        if (app.pid == ownPID || m_asksToSave.contains(app.name))
            return false;
        // Copied before the erase, which makes `found` invalid; the bundle is still needed to find
        // the app's other processes.
        const QString bundle = found->bundle;
        record.apps.erase(found);
        // Takes the helpers along with the main process: quitting Google Chrome removes all four
        // of its processes, and quitting Xcode in the busy scene removes the two compilers as
        // well.
        record.processes.removeIf([&](const LoadProcess &p) { return p.pid == app.pid || p.app == bundle; });
        record.events.append(QStringLiteral("quit ") + app.name);
        m_file.write(record);
        return true;
    });
}

} // namespace orvane::live
