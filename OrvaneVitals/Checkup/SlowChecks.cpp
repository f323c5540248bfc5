// The slow checks: what is run and read once per gathering, and the record of a sandbox.
#include "OrvaneCore/FileReading.h"
#include "OrvaneSpec/Concurrency/Offload.h"
#include "OrvaneVitals/Checkup/CheckupReader.h"
#include "Platform/PropertyList.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <algorithm>

namespace orvane::vitals {

namespace {

// In seconds, as addSecs counts: 30 × 86,400 = 2,592,000. It is passed negated to get the oldest
// date a report may have.
constexpr qint64 thirtyDays = 2592000;

// What the checks read of a file: only a regular one, opened without waiting (a FIFO among the reports,
// the agents or the units would hold the checkup), and at most a mebibyte, which no entry comes near.
std::optional<QByteArray> readEntry(const QString &path, FileToRead::Links links = FileToRead::Links::follow)
{
    // Every failure ends as nullopt, so callers skip that one entry and go on with the rest of the
    // folder.
    Expected<QByteArray, FileReadFailure> text
        = readWholeFile(path, { .links = links, .sizeLimit = 1 << 20 });
    if (!text)
        return std::nullopt;
    return std::move(text).value();
}

// Keeps two outcomes apart: nullopt when the file can't be read, an empty string when its first
// 2048 bytes hold no non-empty line. A first line longer than that comes back cut short.
std::optional<QString> firstLineOfIps(const QString &path)
{
    const Expected<QByteArray, FileReadFailure> head = readFileStart(path, 2048);
    if (!head)
        return std::nullopt;
    for (const QString &line : QString::fromUtf8(*head).split(u'\n'))
        if (!line.isEmpty())
            return line;
    return QString();
}

// The names of a folder in the order the listing gives them; empty when it cannot be listed.
QStringList namesIn(const QString &folder)
{
    // Hidden lets dot names through, and System lets through FIFOs, sockets and dangling links. A
    // name from here therefore proves nothing about its kind, and callers test or open it with
    // care.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                  QDir::Unsorted);
}

bool isRegularFile(const QFileInfo &info)
{
    // The link test is needed because isFile() follows links and would be true for a link to a
    // regular file.
    return !info.isSymLink() && info.isFile();
}

// A program named without a folder, looked up in `folders`; a path is taken as it is.
QString resolvedProgram(const QString &program, const QStringList &folders)
{
    if (program.contains(u'/'))
        return program;
    for (const QString &folder : folders) {
        // The first folder that has the name wins, so the order of `folders` matters, as in a
        // shell's search path.
        const QString candidate = folder + u'/' + program;
        if (QFileInfo(candidate).isFile())
            return candidate;
    }
    // A name found nowhere comes back without a slash, which linuxAgent takes as a program that
    // doesn't exist.
    return program;
}

CheckupAgent linuxAgent(CheckupParsers::LaunchItem item, const QString &file, CheckupAgent::Place place,
                        const QStringList &programFolders)
{
    CheckupAgent agent { std::move(item), file, place, std::nullopt, false };
    if (agent.item.program) {
        agent.item.program = resolvedProgram(*agent.item.program, programFolders);
        // The leading slash is required because QFileInfo resolves a relative path against this
        // process's working directory, where an unrelated file could match. No signer is looked up
        // here, so that field stays nullopt.
        agent.programExists = agent.item.program->startsWith(u'/') && QFileInfo(*agent.item.program).isFile();
    }
    return agent;
}

QStringList endingIn(const QString &folder, const QString &ending)
{
    QStringList names;
    for (const QString &name : namesIn(folder))
        if (name.endsWith(ending))
            names.append(name);
    // namesIn gives no fixed order. Sorting keeps the agents in the same order from one gathering
    // to the next.
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

QList<CheckupReader::Report> CheckupReader::reports(const QStringList &folders, const QDateTime &since)
{
    QList<Report> found;
    for (const QString &base : folders) {
        // Only the base folder and its "Retired" subfolder are searched, nothing deeper. A missing
        // one lists as empty and adds nothing.
        for (const QString &folder : QStringList { base, base + QStringLiteral("/Retired") }) {
            for (const QString &name : namesIn(folder)) {
                const QString path = folder + u'/' + name;
                const QFileInfo info(path);
                // A file changed exactly at `since` still counts. Kind and age are tested before
                // any content is read, so old reports cost no opening.
                if (!isRegularFile(info) || info.lastModified() < since)
                    continue;
                // The header is nullopt both for other endings and for an unreadable .ips file;
                // the parser then has the name, the date and the path to go by.
                const std::optional<QString> header
                    = name.endsWith(QLatin1String(".ips")) ? firstLineOfIps(path) : std::nullopt;
                if (auto report = CheckupParsers::report(name, header, info.lastModified().toUTC(), path))
                    found.append(*report);
            }
        }
    }
    return found;
}

// Agents come in the order of `folders`, sorted by name within each. A file that can't be read, or
// whose property list isn't a dictionary, is skipped without ending the listing.
QList<CheckupAgent> CheckupReader::agents(const QList<std::pair<QString, Place>> &folders)
{
    QList<CheckupAgent> found;
    for (const auto &[folder, place] : folders) {
        for (const QString &name : endingIn(folder, QStringLiteral(".plist"))) {
            const QString path = folder + u'/' + name;
            const std::optional<QByteArray> text = readEntry(path);
            if (!text)
                continue;
            const auto plist = platform::readPropertyList(*text);
            if (!plist || plist->kind != platform::PlistValue::Kind::dictionary)
                continue;
            // Starts as not existing and unsigned. An agent whose program is missing or not named
            // is still listed in that state, so leftovers stay visible.
            CheckupAgent agent { CheckupParsers::launchItem(*plist, path), path, place, std::nullopt, false };
            // Only the program counts, never the script it is given.
            if (agent.item.program && QFileInfo::exists(*agent.item.program)) {
                agent.programExists = true;
                agent.signer = Signing::signer(Signing::codePath(*agent.item.program));
            }
            found.append(agent);
        }
    }
    return found;
}

QList<CheckupAgent> CheckupReader::linuxAgents(const QString &autostart, const QStringList &everyoneAutostart,
                                               const QString &units, const QStringList &programFolders)
{
    QList<CheckupAgent> found;
    const QString desktop = QStringLiteral(".desktop");
    auto readEntries = [&](const QString &folder, Place place, const QSet<QString> &shadowed) {
        QSet<QString> names;
        for (const QString &name : endingIn(folder, desktop)) {
            // The name is noted before the entry is read or parsed, so even an unreadable or
            // rejected file hides its namesakes in later folders.
            names.insert(name);
            if (shadowed.contains(name))
                continue;
            const QString path = folder + u'/' + name;
            const std::optional<QByteArray> text = readEntry(path);
            if (!text)
                continue;
            if (auto item = CheckupParsers::autostartEntry(*text, path))
                found.append(linuxAgent(std::move(*item), path, place, programFolders));
        }
        return names;
    };
    // The user's own folder must be read first: with a.desktop there, the a.desktop of an everyone
    // folder is left out. Each everyone folder likewise hides names from those after it.
    QSet<QString> seen = readEntries(autostart, Place::mine, {});
    for (const QString &folder : everyoneAutostart)
        seen.unite(readEntries(folder, Place::everyone, seen));
    // The units a ".wants" folder links start with the system.
    QSet<QString> wanted;
    // Only link names are collected. With multi-user.target.wants/foo.service present, `wanted`
    // holds "foo.service", which is compared with the unit's file name below.
    for (const QString &name : namesIn(units))
        if (name.endsWith(QLatin1String(".wants")))
            for (const QString &link : namesIn(units + u'/' + name))
                wanted.insert(link);
    for (const QString &name : endingIn(units, QStringLiteral(".service"))) {
        const QString path = units + u'/' + name;
        // Links are aliases and packaged units, which belong to the system's own packages.
        const std::optional<QByteArray> text = readEntry(path, FileToRead::Links::refuse);
        if (!text)
            continue;
        // A unit that no ".wants" folder links is listed too; the parser is told so through the
        // flag.
        found.append(linuxAgent(CheckupParsers::serviceUnit(*text, path, wanted.contains(name)), path,
                                Place::system, programFolders));
    }
    return found;
}

QStringList CheckupReader::reportFolders(const QString &home, const CheckupSources &sources)
{
    // One trailing slash is dropped so that the join below doesn't double it: "/" becomes "" and
    // gives "/Library/Logs/DiagnosticReports", while "/mnt/" becomes "/mnt".
    QString root = sources.systemRoot;
    if (root.endsWith(u'/'))
        root.chop(1);
    return { home + QStringLiteral("/Library/Logs/DiagnosticReports"),
             root + QStringLiteral("/Library/Logs/DiagnosticReports") };
}

// Fixed values that need no program run and no system fact. Dates are offsets from `now`, so the
// same `now` gives the same ages. Only the reports and agents are really read, from under `home`.
CheckupSlow CheckupReader::standInSlow(const QString &home, const QDateTime &now)
{
    using Kind = CheckupParsers::ReportKind;
    CheckupSlow slow;
    slow.fileVault = true;
    slow.firewall = CheckupParsers::Firewall::off;
    slow.integrity = true;
    slow.gatekeeper = true;
    slow.indexing = CheckupParsers::Indexing::on;
    // Nine days back: 9 × 86,400 = 777,600 seconds.
    slow.latestBackup = now.addSecs(-777600);
    slow.destinations = QList<CheckupParsers::Destination> { { QStringLiteral("Stand-in Backup Disk"),
                                                               QStringLiteral("Local") } };
    slow.snapshots = 2;
    slow.drives = { { QStringLiteral("Stand-in SSD"), QStringLiteral("Verified"), qint64(1000000000000) } };
    DriveWear::Reading wear;
    wear.percentageUsed = 4;
    wear.availableSpare = 100;
    wear.spareThreshold = 10;
    wear.temperatureCelsius = 38;
    wear.bytesWritten = 21000000000000.0;
    wear.powerOnHours = 1200;
    wear.unsafeShutdowns = 2;
    slow.wear = wear;
    slow.lastWake = QStringLiteral("UserActivity Assertion");
    slow.reports
        = reports({ home + QStringLiteral("/Library/Logs/DiagnosticReports") }, now.addSecs(-thirtyDays));
    slow.readableKinds = { Kind::crash, Kind::hang, Kind::panic, Kind::outOfMemory, Kind::heavyUse };
    slow.agents = agents({ { home + QStringLiteral("/Library/LaunchAgents"), Place::mine } });
    slow.updates.waiting = { QStringLiteral("Stand-in Update 1.0") };
    slow.updates.automaticCheck = true;
    slow.updates.automaticDownload = true;
    slow.updates.installsMacOS = false;
    slow.updates.installsSecurity = true;
    slow.updates.lastCheck = now.addSecs(-3600);
    slow.xprotect = CheckupSlow::XProtect { QStringLiteral("stand-in"), now.addSecs(-86400) };
    return slow;
}

// Needs `sources.programs` and `sources.facts` to be non-null, since both are dereferenced
// unchecked. The second value returned holds just the reports that came from coredumpctl; the
// first holds these along with those read from files.
std::pair<CheckupSlow, QList<CheckupReader::Report>>
CheckupReader::gatherSlow(const QString &home, const CheckupSources &sources, const QDateTime &now)
{
    using P = SystemProgram::Program;
    const QDateTime since = now.addSecs(-thirtyDays);
    // The three tasks share this object by reference and may use it at the same time, so it has to
    // outlive them and bear concurrent calls.
    CheckupPrograms &programs = *sources.programs;
    // The programs start first, so that their waiting overlaps the file work below.
    QFuture<std::optional<QString>> crashes = offload(Quality::programs, [&programs, since] {
        // The "@" form takes whole seconds since the epoch, so the fraction of `since` is lost and
        // the listing can start up to a second early. The date test on the parsed reports removes
        // that excess.
        return programs.readAll(P::coredumpctl,
                                { QStringLiteral("--json=short"), QStringLiteral("--no-pager"),
                                  QStringLiteral("list"),
                                  QStringLiteral("--since=@") + QString::number(since.toSecsSinceEpoch()) });
    });
    QFuture<std::optional<QString>> waiting = offload(Quality::programs, [&programs] {
        return programs.read(P::apt, { QStringLiteral("list"), QStringLiteral("--upgradable") });
    });
    QFuture<std::optional<QString>> settings = offload(
        Quality::programs, [&programs] { return programs.read(P::aptConfig, { QStringLiteral("dump") }); });

    const platform::CheckupFacts &facts = *sources.facts;
    CheckupSlow slow;
    slow.reports = reports(reportFolders(home, sources), since);
    slow.agents
        = linuxAgents(sources.autostart, sources.everyoneAutostart, sources.units, sources.programFolders);
    slow.wear = DriveWear::read();
    // The fields keep their macOS names but carry the Linux counterparts: home encryption, Secure
    // Boot and the security module.
    slow.fileVault = facts.homeEncrypted();
    slow.integrity = facts.secureBootOn();
    slow.gatekeeper = facts.securityModuleOn();
    // This tests whether the state is known, not whether it is on. A known "off" is recorded, and
    // an unknown state leaves the field at its default.
    if (const auto firewall = facts.firewallOn())
        slow.firewall = *firewall ? CheckupParsers::Firewall::on : CheckupParsers::Firewall::off;
    slow.updates.lastCheck = facts.packageListsRefreshed();
    const bool unattendedInstalled = facts.hasProgram(QStringLiteral("/usr/bin/unattended-upgrade"));

    // All three must finish before the function returns, because they hold references to
    // `programs`.
    crashes.waitForFinished();
    waiting.waitForFinished();
    settings.waitForFinished();
    QList<Report> programReports;
    if (const auto output = crashes.result()) {
        if (const auto listed
            = CheckupParsers::coredumps(*output, QStringLiteral("/var/lib/systemd/coredump"))) {
            for (const Report &report : *listed)
                if (report.date >= since)
                    programReports.append(report);
            // Set only once the listing has been parsed, even if no report is recent enough. That
            // tells "no crashes" from "crashes could not be looked up".
            slow.readableKinds = { CheckupParsers::ReportKind::crash };
        }
    }
    slow.reports += programReports;
    // Without output the field keeps its default, so a failed run isn't recorded as a parsed list.
    if (const auto output = waiting.result())
        slow.updates.waiting = CheckupParsers::upgradable(*output);
    if (const auto output = settings.result()) {
        const QHash<QString, QString> config = CheckupParsers::aptConfig(*output);
        // A key that is absent gives nullopt rather than an empty string, leaving isPeriodicOn to
        // decide what a missing setting means.
        auto value = [&](const char *key) {
            const auto found = config.constFind(QLatin1String(key));
            return found == config.cend() ? std::optional<QString>() : std::optional(*found);
        };
        slow.updates.automaticCheck
            = CheckupParsers::isPeriodicOn(value("APT::Periodic::Update-Package-Lists"));
        slow.updates.automaticDownload
            = CheckupParsers::isPeriodicOn(value("APT::Periodic::Download-Upgradeable-Packages"));
        // The setting alone isn't enough: the program that does the installing must be present
        // too.
        slow.updates.installsSecurity
            = CheckupParsers::isPeriodicOn(value("APT::Periodic::Unattended-Upgrade")) && unattendedInstalled;
    }
    return { slow, programReports };
}

} // namespace orvane::vitals
