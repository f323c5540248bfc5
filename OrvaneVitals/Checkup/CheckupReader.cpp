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
    sources.physicalMemory = machine.memory ? machine.memory->physicalBytes() : 0;
    platform::AutostartFolders autostart = platform::AutostartFolders::read();
    sources.autostart = std::move(autostart.own);
    sources.everyoneAutostart = std::move(autostart.everyone);
    sources.units = QStringLiteral("/etc/systemd/system");
    return sources;
}

CheckupReader::CheckupReader(QString home, QString historyFile, bool standIn, Clock &clock,
                             CheckupSources sources)
    : m_home(std::move(home))
    , m_historyFile(std::move(historyFile))
    , m_standIn(standIn)
    , m_clock(clock)
    , m_sources(std::move(sources))
    , m_state(std::make_unique<Isolated<State>>())
{
}

CheckupReader::~CheckupReader() = default;

CheckupMachine CheckupReader::machine() const
{
    CheckupMachine machine;
    if (m_sources.facts) {
        machine.model = m_sources.facts->productName();
        machine.maker = m_sources.facts->makerName();
        machine.virtualMachine = m_sources.facts->virtualMachine();
        machine.processorBrand = m_sources.facts->processorName();
        const platform::SystemRelease release = m_sources.facts->release();
        machine.systemName = release.name;
        machine.systemVersion = release.version;
    }
    machine.physicalMemory = m_sources.physicalMemory;
    if (m_sources.apps)
        machine.apps = m_sources.apps->index();
    if (!m_standIn) // a sandbox finds programs only among its own apps
        machine.programFolders = platform::programFolders();
    machine.linuxSources = !m_standIn;
    return machine;
}

QCoro::Task<MacCheckup> CheckupReader::checkup(std::optional<VitalsSnapshot> snapshot)
{
    const QDateTime now = m_clock.wallNow();
    QCoro::Task<State> copying = m_state->run([](State &state) { return state; });
    const State kept = co_await copying;
    CheckupSlow slow;
    if (!kept.lastSlow) {
        QList<Report> programReports;
        if (m_standIn) {
            QFuture<CheckupSlow> made
                = offload(Quality::userInitiated, [home = m_home, now] { return standInSlow(home, now); });
            slow = co_await made;
        } else {
            QFuture<std::pair<CheckupSlow, QList<Report>>> gathered
                = offload(Quality::userInitiated, [home = m_home, sources = m_sources, now] {
                      return gatherSlow(home, sources, now);
                  });
            std::pair<CheckupSlow, QList<Report>> result = co_await gathered;
            slow = std::move(result.first);
            programReports = std::move(result.second);
        }
        const quint64 generation = kept.generation;
        // Jobs with captures are named first: g++ 12 destroys a temporary of a co_await expression twice.
        auto keep = [slow, programReports, generation](State &state) {
            // Forgotten while it was gathered: it serves this checkup but is not kept.
            if (state.generation != generation)
                return;
            state.lastSlow = slow;
            state.programReports = programReports;
        };
        co_await m_state->run(std::move(keep));
    } else {
        slow = *kept.lastSlow;
        if (!m_standIn) {
            const QDateTime since = now.addSecs(-2592000);
            QFuture<QList<Report>> listed
                = offload(Quality::userInitiated, [folders = reportFolders(m_home, m_sources), since] {
                      return reports(folders, since);
                  });
            slow.reports = co_await listed;
            for (const Report &report : kept.programReports)
                if (report.date >= since)
                    slow.reports.append(report);
        }
    }
    auto build = [this, snapshot, slow, now](State &) {
        CheckupInputs inputs { snapshot, slow, std::nullopt, std::nullopt, std::nullopt, now };
        if (!m_standIn) {
            if (m_sources.power)
                inputs.batteryProperties = readSmartBattery(*m_sources.power);
            if (m_sources.wireless)
                inputs.wifi = WiFiReading::read(*m_sources.wireless);
            if (m_sources.power)
                inputs.adapterDetails = readPowerAdapter(*m_sources.power);
        }
        MacCheckup made = makeCheckup(inputs, machine());
        record(made, m_historyFile);
        return made;
    };
    MacCheckup checkup = co_await m_state->run(std::move(build));
    co_return checkup;
}

QCoro::Task<QList<CheckupPoint>> CheckupReader::history()
{
    auto read = [file = m_historyFile](State &) { return readHistory(file); };
    co_return co_await m_state->run(std::move(read));
}

QCoro::Task<void> CheckupReader::forgetSlowChecks()
{
    QCoro::Task<void> forgetting = m_state->run([](State &state) {
        state.lastSlow.reset();
        state.programReports.clear();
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
    if (!points.isEmpty() && points.last().date.secsTo(checkup.read) < anHour)
        points.last() = newest;
    else
        points.append(newest);
    const QDateTime cutoff = checkup.read.addSecs(-ninetyDays);
    points.removeIf([&](const CheckupPoint &point) { return point.date < cutoff; });
    (void)json::makeFolder(QFileInfo(historyFile).absolutePath());
    // A failed write keeps the old file whole; the checkup itself is still given.
    (void)json::writeJsonFile(historyFile, points);
}

} // namespace orvane::vitals
