// The reader behind the checkup page. On each request it takes the vitals reading it is handed, adds
// the slow checks (gathered once, then kept until they are forgotten), reads the battery, the adapter
// and the Wi-Fi link afresh, builds the checkup, records its score in "Health/checkups.json" and
// returns it. It also reads that history back.
//
// Linux: the slow checks read Linux's own sources (see CheckupFacts): home encryption, the firewall,
// coredumpctl's crashes, XDG autostart entries and the machine's own service units, and apt's waiting
// packages and periodic settings. What Linux has no counterpart for (Time Machine, Gatekeeper, System
// Integrity Protection, the malware rules, the last wake, unprivileged drive health) is left unread
// and shown as "Not readable". A sandbox keeps the made-up record and its Mac-shaped folders.
//
// An actor: its state is touched only on its own executor; a gathering runs its programs and file
// reads off that executor and stores what it found when it ends, unless the slow checks were
// forgotten meanwhile (that gathering then serves its own checkup only).
#pragma once

#include "OrvaneSpec/Concurrency/Clock.h"
#include "OrvaneSpec/Concurrency/Isolated.h"
#include "OrvaneSpec/HealthServices/CheckupProviding.h"
#include "OrvaneVitals/Checkup/CheckupBuilder.h"
#include "OrvaneVitals/Checkup/CheckupSlow.h"
#include "OrvaneVitals/SystemProgram.h"
#include "Platform/CheckupFacts.h"
#include "Platform/Machine.h"

#include <QStringList>

#include <memory>
#include <utility>

namespace orvane::vitals {

// Runs the checkup's programs, blocking the calling worker thread; a test counts or answers them.
class CheckupPrograms {
public:
    virtual ~CheckupPrograms() = default;
    // Standard output of a run that ended with status 0; none otherwise.
    virtual std::optional<QString> read(SystemProgram::Program program, const QStringList &arguments) = 0;
    // Standard output and error together, whatever the status; none when it did not run to its end.
    virtual std::optional<QString> readAll(SystemProgram::Program program, const QStringList &arguments) = 0;
};

class SystemCheckupPrograms final : public CheckupPrograms {
public:
    std::optional<QString> read(SystemProgram::Program program, const QStringList &arguments) override;
    std::optional<QString> readAll(SystemProgram::Program program, const QStringList &arguments) override;
};

// Where the reader reads the machine.
struct CheckupSources {
    std::shared_ptr<const platform::CheckupFacts> facts;
    std::shared_ptr<const platform::PowerSupplyReader> power;
    std::shared_ptr<const platform::WirelessReader> wireless;
    std::shared_ptr<const platform::DesktopAppsSource> apps;
    std::shared_ptr<CheckupPrograms> programs;
    quint64 physicalMemory = 0;
    // The folders of background jobs: the user's autostart entries, everyone's (a user entry of the
    // same name shadows them), and the machine's own service units.
    QString autostart;
    QStringList everyoneAutostart;
    QString units;
    // Where a program named without a folder is looked up.
    QStringList programFolders
        = { QStringLiteral("/usr/local/bin"), QStringLiteral("/usr/bin"), QStringLiteral("/bin") };
    // The root the Mac-shaped system folders are read under ("/Library/Logs/DiagnosticReports").
    QString systemRoot = QStringLiteral("/");

    // This machine's, for the user whose home folder is `home`.
    static CheckupSources live(const platform::Machine &machine, const QString &home);
};

class CheckupReader final : public CheckupProviding {
public:
    using Report = CheckupParsers::Report;
    using Place = CheckupAgent::Place;

    CheckupReader(QString home, QString historyFile, bool standIn, Clock &clock, CheckupSources sources);
    ~CheckupReader() override;

    QCoro::Task<MacCheckup> checkup(std::optional<VitalsSnapshot> snapshot) override;
    QCoro::Task<QList<CheckupPoint>> history() override;
    QCoro::Task<void> forgetSlowChecks() override;

    // The problem reports of the folders (each with its "Retired" folder) modified at or after `since`.
    static QList<Report> reports(const QStringList &folders, const QDateTime &since);
    // The launchd jobs of the folders' property lists, in folder order and name order.
    static QList<CheckupAgent> agents(const QList<std::pair<QString, Place>> &folders);
    // Linux's background jobs: the user's autostart entries, everyone's not shadowed by one of the
    // user's, and the regular service unit files of `units`.
    static QList<CheckupAgent> linuxAgents(const QString &autostart, const QStringList &everyoneAutostart,
                                           const QString &units, const QStringList &programFolders);
    // The slow checks of a sandbox: made-up settings, the sandbox's own reports and launch agents.
    static CheckupSlow standInSlow(const QString &home, const QDateTime &now);
    // The slow checks of this machine, blocking the calling thread: the programs run at once while the
    // files are read. Also gives the reports that came from a program (kept apart, as later checkups
    // only list the report folders again).
    static std::pair<CheckupSlow, QList<Report>>
    gatherSlow(const QString &home, const CheckupSources &sources, const QDateTime &now);
    // The report folders of a checkup of `home`.
    static QStringList reportFolders(const QString &home, const CheckupSources &sources);

    static CheckupPoint point(const MacCheckup &checkup);
    // Adds the checkup's point to the history file (replacing the last point when it is less than an
    // hour older, dropping points more than 90 days older) and writes it whole.
    static void record(const MacCheckup &checkup, const QString &historyFile);
    static QList<CheckupPoint> readHistory(const QString &historyFile);

    CheckupMachine machine() const;

private:
    struct State {
        std::optional<CheckupSlow> lastSlow;
        QList<Report> programReports; // of lastSlow's gathering
        quint64 generation = 0; // moved on by every forgetting
    };

    // All a checkup reads once it has waited. Each running checkup holds it, so that a reader destroyed
    // while one waits (the window closing during a gathering) leaves that checkup to finish on its own
    // instead of resuming into freed memory.
    struct Core {
        Core(QString homeFolder, QString historyPath, bool sandbox, CheckupSources machineSources)
            : home(std::move(homeFolder))
            , historyFile(std::move(historyPath))
            , standIn(sandbox)
            , sources(std::move(machineSources))
        {
        }

        const QString home;
        const QString historyFile;
        const bool standIn;
        const CheckupSources sources;
        Isolated<State> state; // last: destroyed first
    };
    static CheckupMachine machineOf(const Core &core);

    Clock &m_clock; // read only before a checkup first waits
    const std::shared_ptr<Core> m_core;
};

} // namespace orvane::vitals
