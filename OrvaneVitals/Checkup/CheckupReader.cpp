/*
 * Answers a checkup request by joining slow readings, gathered once and then kept, with battery,
 * adapter and Wi-Fi readings taken each time, and adds the resulting score to a history file. A
 * request copies the kept state, gathers or refreshes on a worker, and then builds and records the
 * checkup in a job of its own. The kept readings and a generation counter live in one shared core,
 * which running coroutines hold. Forgetting the readings moves the counter on, so a gathering
 * already under way finds its number outdated and does not store its result.
 */
#include "OrvaneVitals/Checkup/CheckupReader.h"

#include "OrvaneSpec/Concurrency/Offload.h"
#include "OrvaneSpec/Health/CheckupJson.h"
#include "OrvaneSpec/Json/DamagedFile.h"
#include "OrvaneSpec/Json/JsonFile.h"
#include "OrvaneVitals/BatteryDetails.h"
#include "Platform/AutostartFolders.h"
#include "Platform/DesktopHandOver.h"

#include <QDir>
#include <QFileInfo>

namespace orvane::vitals {

namespace {

// Both spans are in seconds, as secsTo and addSecs count them: 90 days × 86400 s = 7776000.
constexpr qint64 anHour = 3600;
constexpr qint64 ninetyDays = 7776000;

} // namespace

std::optional<QString> SystemCheckupPrograms::read(SystemProgram::Program program,
                                                   const QStringList &arguments)
{
    return SystemProgram::runBlocking(program, arguments, false);
}

std::optional<QString> SystemCheckupPrograms::readAll(SystemProgram::Program program,
                                                      const QStringList &arguments)
{
    return SystemProgram::runAllBlocking(program, arguments);
}

CheckupSources CheckupSources::live(const platform::Machine &machine, const QString &home)
{
    CheckupSources sources;
    sources.facts = std::make_shared<platform::LinuxCheckupFacts>(platform::SystemRoot(), home);
    sources.power = machine.power;
    sources.wireless = machine.wireless;
    sources.apps = machine.apps;
    sources.programs = std::make_shared<SystemCheckupPrograms>();
    // Without a memory source the amount is 0, so 0 here means unknown rather than a measured
    // size.
    sources.physicalMemory = machine.memory ? machine.memory->physicalBytes() : 0;
    platform::AutostartFolders autostart = platform::AutostartFolders::read();
    sources.autostart = std::move(autostart.own);
    sources.everyoneAutostart = std::move(autostart.everyone);
    sources.units = QStringLiteral("/etc/systemd/system");
    return sources;
}

// The clock is held by reference, so it must outlive each start of a checkup; everything else is
// moved into the shared core, which can outlive the reader.
CheckupReader::CheckupReader(QString home, QString historyFile, bool standIn, Clock &clock,
                             CheckupSources sources)
    : m_clock(clock)
    , m_core(std::make_shared<Core>(std::move(home), std::move(historyFile), standIn, std::move(sources)))
{
}

CheckupReader::~CheckupReader() = default;

// Runs on the calling thread without a job: it reads only the core's constant members, never the
// isolated state.
CheckupMachine CheckupReader::machine() const
{
    return machineOf(*m_core);
}

CheckupMachine CheckupReader::machineOf(const Core &core)
{
    CheckupMachine machine;
    const CheckupSources &sources = core.sources;
    // Without facts, the model, maker, processor and system fields keep their defaults, while the
    // fields below are still filled in.
    if (sources.facts) {
        machine.model = sources.facts->productName();
        machine.maker = sources.facts->makerName();
        machine.virtualMachine = sources.facts->virtualMachine();
        machine.processorBrand = sources.facts->processorName();
        const platform::SystemRelease release = sources.facts->release();
        machine.systemName = release.name;
        machine.systemVersion = release.version;
    }
    machine.physicalMemory = sources.physicalMemory;
    if (sources.apps)
        machine.apps = sources.apps->index();
    if (!core.standIn) // a sandbox finds programs only among its own apps
        machine.programFolders = platform::programFolders();
    machine.linuxSources = !core.standIn;
    return machine;
}

QCoro::Task<MacCheckup> CheckupReader::checkup(std::optional<VitalsSnapshot> snapshot)
{
    const QDateTime now = m_clock.wallNow();
    const std::shared_ptr<Core> core = m_core; // nothing of `this` is read after the first wait
    // Works on a copy so that the state is not occupied during a gathering that may take seconds.
    // The copy also fixes the generation that the result is compared with later.
    QCoro::Task<State> copying = core->state.run([](State &state) { return state; });
    const State kept = co_await copying;
    CheckupSlow slow;
    if (!kept.lastSlow) {
        QList<Report> programReports;
        if (core->standIn) {
            // The job captures values, not the reader. A sandbox gathering leaves programReports
            // empty.
            QFuture<CheckupSlow> made = offload(Quality::userInitiated,
                                                [home = core->home, now] { return standInSlow(home, now); });
            slow = co_await made;
        } else {
            QFuture<std::pair<CheckupSlow, QList<Report>>> gathered
                = offload(Quality::userInitiated, [home = core->home, sources = core->sources, now] {
                      return gatherSlow(home, sources, now);
                  });
            std::pair<CheckupSlow, QList<Report>> result = co_await gathered;
            slow = std::move(result.first);
            programReports = std::move(result.second);
        }
        // This is the number from before the gathering. If it started at 3 and a forgetting made
        // it 4 meanwhile, the job below sees 4 != 3 and leaves the state alone, so readings from
        // before the forgetting cannot come back as kept ones.
        const quint64 generation = kept.generation;
        // Jobs with captures are named first: g++ 12 destroys a temporary of a co_await expression twice.
        auto keep = [slow, programReports, generation](State &state) {
            // Forgotten while it was gathered: it serves this checkup but is not kept.
            if (state.generation != generation)
                return;
            state.lastSlow = slow;
            state.programReports = programReports;
        };
        co_await core->state.run(std::move(keep));
    } else {
        slow = *kept.lastSlow;
        if (!core->standIn) {
            // 2592000 s is 30 days, counted back from this checkup and not from the gathering, so
            // the window moves on while the other slow readings stay as they were.
            const QDateTime since = now.addSecs(-2592000);
            QFuture<QList<Report>> listed = offload(Quality::userInitiated,
                                                    [folders = reportFolders(core->home, core->sources),
                                                     since] { return reports(folders, since); });
            // Replaces the kept list with what the folders hold now. Reports that came from a
            // program are not in those folders and would vanish here, so they are added again from
            // the kept state, except those that have since fallen out of the 30 days. The
            // refreshed list serves this checkup only; the state is not updated.
            slow.reports = co_await listed;
            for (const Report &report : kept.programReports)
                if (report.date >= since)
                    slow.reports.append(report);
        }
    }
    // The job needs no share of its own: this frame holds the core until the job is done.
    auto build = [core = core.get(), snapshot, slow, now](State &) {
        CheckupInputs inputs { snapshot, slow, std::nullopt, std::nullopt, std::nullopt, now };
        // In a sandbox the battery, Wi-Fi and adapter inputs stay absent; elsewhere each is read
        // only if its source exists.
        if (!core->standIn) {
            const CheckupSources &sources = core->sources;
            if (sources.power)
                inputs.batteryProperties = readSmartBattery(*sources.power);
            if (sources.wireless)
                inputs.wifi = WiFiReading::read(*sources.wireless);
            if (sources.power)
                inputs.adapterDetails = readPowerAdapter(*sources.power);
        }
        MacCheckup made = makeCheckup(inputs, machineOf(*core));
        // Recording inside the job keeps the read, change and write of the history file from
        // interleaving with another checkup of this reader or with history().
        record(made, core->historyFile);
        return made;
    };
    MacCheckup checkup = co_await core->state.run(std::move(build));
    co_return checkup;
}

QCoro::Task<QList<CheckupPoint>> CheckupReader::history()
{
    const std::shared_ptr<Core> core = m_core;
    auto read = [file = core->historyFile](State &) { return readHistory(file); };
    co_return co_await core->state.run(std::move(read));
}

QCoro::Task<void> CheckupReader::forgetSlowChecks()
{
    const std::shared_ptr<Core> core = m_core;
    QCoro::Task<void> forgetting = core->state.run([](State &state) {
        state.lastSlow.reset();
        state.programReports.clear();
        // Clearing alone would not stop a gathering that is still running from storing its result
        // afterwards; the changed number does.
        ++state.generation;
    });
    co_await forgetting;
}

CheckupPoint CheckupReader::point(const MacCheckup &checkup)
{
    CheckupPoint point { checkup.read, checkup.score.value, {} };
    for (const CheckupScore::Part &part : checkup.score.parts)
        point.parts.insert(toString(part.area), part.points);
    return point;
}

// A failed read and a failed decode both give an empty list, so the caller cannot tell them from a
// history without points.
QList<CheckupPoint> CheckupReader::readHistory(const QString &historyFile)
{
    const Expected<QByteArray, json::FileError> bytes = json::readKeptFile(historyFile, 256 * 1024 * 1024);
    if (!bytes)
        return {};
    Expected<QList<CheckupPoint>, json::CodingError> points = json::decode<QList<CheckupPoint>>(*bytes);
    return points ? *points : QList<CheckupPoint>();
}

void CheckupReader::record(const MacCheckup &checkup, const QString &historyFile)
{
    // A history that is no file or does not decode is moved aside whole, never overwritten, and a new one
    // started. One that cannot be read now (descriptors used up, a read error, no permission), or that
    // could not be moved aside, stays as it is and this score is not kept.
    QList<CheckupPoint> points;
    const Expected<QByteArray, json::FileError> bytes
        = json::readKeptFile(historyFile, 256 * 1024 * 1024, checkup.read);
    // An error that leaves the name free falls through with no points, and the write at the end
    // starts a new history.
    if (!bytes && !json::nameIsFree(bytes.error()))
        return; // said by the read
    if (bytes) {
        Expected<QList<CheckupPoint>, json::CodingError> decoded = json::decode<QList<CheckupPoint>>(*bytes);
        if (decoded) {
            points = std::move(decoded).value();
        } else if (!json::moveDamagedAside(historyFile, checkup.read)) {
            qWarning("The checkup history \"%s\" could not be read or moved aside; this score is not kept.",
                     qPrintable(historyFile));
            return;
        }
    }
    const CheckupPoint newest = point(checkup);
    // The replacement carries the new date, so the hour counts from the latest checkup: runs at
    // 10:00, 10:40 and 11:20 leave one point, dated 11:20. A last point dated after this checkup
    // gives a negative difference and is replaced too. The empty test must come first, because
    // last() needs an element.
    if (!points.isEmpty() && points.last().date.secsTo(checkup.read) < anHour)
        points.last() = newest;
    else
        points.append(newest);
    // The cutoff counts from this checkup's own time; a point exactly 90 days old stays, as only
    // earlier ones are dropped.
    const QDateTime cutoff = checkup.read.addSecs(-ninetyDays);
    points.removeIf([&](const CheckupPoint &point) { return point.date < cutoff; });
    (void)json::makeFolder(QFileInfo(historyFile).absolutePath());
    // A failed write keeps the old file whole; the checkup itself is still given.
    (void)json::writeJsonFile(historyFile, points);
}

} // namespace orvane::vitals
