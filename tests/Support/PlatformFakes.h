// Fakes of the platform's machine readers, and one made-up machine that bundles them: tests fill the
// fakes (from any thread, while the code under test reads them) and hand the bundle to the services.
// Only tests link them; the product never does.
#pragma once

#include "OrvaneCore/Mutex.h"
#include "Platform/CheckupFacts.h"
#include "Platform/Machine.h"
#include "tests/Support/FakeValue.h"

#include <QList>
#include <QMap>
#include <QSet>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

namespace orvane::platform {

class FakeCheckupFacts final : public CheckupFacts {
public:
    std::optional<bool> homeEncrypted() const override { return encrypted.get(); }
    std::optional<bool> firewallOn() const override { return firewall.get(); }
    std::optional<QString> productName() const override { return product.get(); }
    std::optional<QString> makerName() const override { return maker.get(); }
    std::optional<QString> virtualMachine() const override { return hypervisor.get(); }
    std::optional<QString> processorName() const override { return processor.get(); }
    SystemRelease release() const override { return system.get(); }
    std::optional<QDateTime> packageListsRefreshed() const override { return refreshed.get(); }
    bool hasProgram(const QString &path) const override { return programs.get().contains(path); }
    std::optional<bool> secureBootOn() const override { return secureBoot.get(); }
    std::optional<bool> securityModuleOn() const override { return securityModule.get(); }
    FakeValue<std::optional<bool>> encrypted;
    FakeValue<std::optional<bool>> firewall;
    FakeValue<std::optional<QString>> product;
    FakeValue<std::optional<QString>> maker;
    FakeValue<std::optional<QString>> hypervisor;
    FakeValue<std::optional<QString>> processor;
    FakeValue<SystemRelease> system;
    FakeValue<std::optional<QDateTime>> refreshed;
    FakeValue<QSet<QString>> programs;
    FakeValue<std::optional<bool>> secureBoot;
    FakeValue<std::optional<bool>> securityModule;
};

class FakeCoreTopology final : public CoreTopologyReader {
public:
    CoreTopology read() const override { return value.get(); }
    FakeValue<CoreTopology> value;
};

class FakeDesktopApps final : public DesktopAppsSource {
public:
    DesktopAppIndex index() const override { return value.get(); }
    FakeValue<DesktopAppIndex> value;
};

class FakeDiskStats final : public DiskStatsReader {
public:
    std::optional<DiskBytes> read() const override { return value.get(); }
    FakeValue<std::optional<DiskBytes>> value;
};

class FakeGpuBusy final : public GpuBusyReader {
public:
    QList<qint64> busyPercents() const override { return value.get(); }
    FakeValue<QList<qint64>> value;
};

class FakeInhibitors final : public InhibitorReader {
public:
    std::optional<QList<Inhibitor>> read() const override { return value.get(); }
    FakeValue<std::optional<QList<Inhibitor>>> value;
};

class FakeMemory final : public MemoryReader {
public:
    std::optional<MemoryFigures> read() const override { return value.get(); }
    quint64 physicalBytes() const override { return physical.get(); }
    FakeValue<std::optional<MemoryFigures>> value;
    FakeValue<quint64> physical;
};

class FakeNetworkCounters final : public NetworkCountersReader {
public:
    QMap<QString, LinkBytes> read() const override { return value.get(); }
    FakeValue<QMap<QString, LinkBytes>> value;
};

class FakePowerSupply final : public PowerSupplyReader {
public:
    std::optional<PowerSourcesInfo> powerSources() const override { return sources.get(); }
    std::optional<QVariantMap> smartBattery() const override { return battery.get(); }
    std::optional<QVariantMap> adapterDetails() const override { return adapter.get(); }
    FakeValue<std::optional<PowerSourcesInfo>> sources;
    FakeValue<std::optional<QVariantMap>> battery;
    FakeValue<std::optional<QVariantMap>> adapter;
};

class FakeProcessFacts final : public ProcessFactsReader {
public:
    struct Process {
        std::optional<quint32> effectiveUid;
        std::optional<qint32> processGroup;
        std::optional<QByteArray> cgroup;
        QList<qint32> threads;
    };

    std::optional<quint32> effectiveUid(qint32 pid) const override;
    std::optional<qint32> processGroup(qint32 pid) const override;
    std::optional<QByteArray> cgroup(qint32 pid) const override;
    QList<qint32> threadIds(qint32 pid) const override;
    std::optional<qint64> bootTime() const override { return boot.get(); }

    FakeValue<QMap<qint32, Process>> processes;
    FakeValue<std::optional<qint64>> boot { std::optional<qint64>(1'700'000'000) };
};

// Records what would have been sent and answers as told.
class FakeSignaller final : public ProcessSignaller {
public:
    struct Sent {
        qint32 pid = 0;
        quint64 startTicks = 0;
        int signal = 0;
        bool operator==(const Sent &) const = default;
    };

    Expected<Done, SystemError> send(qint32 pid, quint64 startTicks, int signal) override;

    QList<Sent> sent() const;
    // The answer to every later send: 0 for success, else an errno. The hook, when set, runs after a
    // successful send (a test ends its fake process there).
    void answer(int error);
    void afterSend(std::function<void(const Sent &)> hook);

private:
    struct State {
        QList<Sent> sent;
        int error = 0;
        std::function<void(const Sent &)> hook;
    };
    Mutex<State> m_state;
};

// A process table made by a test: processes are added and changed at will, from any thread.
class FakeProcessTable final : public ProcessTableReader {
public:
    struct Process {
        quint32 effectiveUid = 0;
        std::optional<ProcessStat> stat;
        std::optional<ProcessIo> io;
        std::optional<quint64> footprint;
        std::optional<quint64> anonymousBytes; // handed out with the process list
        std::optional<QString> executable;
        QStringList commandLine;
    };

    void setProcess(qint32 pid, Process process);
    void removeProcess(qint32 pid);
    // Makes allProcesses() fail (none) until set back.
    void setListable(bool listable);
    // Makes isAvailable() false until set back.
    void setAvailable(bool available);
    void setOwnUid(quint32 uid);
    // How many times footprintBytes was asked (the dear read of smaps_rollup).
    int footprintReads() const { return m_footprintReads.load(); }
    // How many times stat was asked.
    int statReads() const { return m_statReads.load(); }
    // How many times io and allProcesses were asked.
    int ioReads() const { return m_ioReads.load(); }
    int listReads() const { return m_listReads.load(); }
    // Makes the list hand out each process's stat, as Linux's does, until set back.
    void setListGivesStats(bool gives);
    // Makes footprintCeiling tell resident size + anonymous memory (none until set).
    void setGivesCeilings(bool gives);

    bool isAvailable() const override;
    std::optional<QList<ProcessEntry>> allProcesses() const override;
    std::optional<ProcessStat> stat(qint32 pid) const override;
    std::optional<ProcessIo> io(qint32 pid) const override;
    std::optional<quint64> footprintBytes(qint32 pid) const override;
    std::optional<quint64> footprintCeiling(const ProcessStat &stat,
                                            std::optional<quint64> anonymousBytes) const override;
    std::optional<QString> executablePath(qint32 pid) const override;
    QStringList commandLine(qint32 pid) const override;
    quint32 ownUid() const override;
    quint64 ticksPerSecond() const override { return 100; }
    quint64 pageSize() const override { return 4096; }
    // None (the time is not known) until set.
    std::optional<quint64> ticksSinceBoot() const override;
    void setTicksSinceBoot(std::optional<quint64> ticks);

private:
    struct State {
        std::optional<quint64> ticksSinceBoot;
        QMap<qint32, Process> processes;
        bool listable = true;
        bool listGivesStats = false;
        bool givesCeilings = false;
        bool available = true;
        quint32 ownUid = 1000;
    };
    template <typename F> auto find(qint32 pid, F field) const;

    Mutex<State> m_state;
    mutable std::atomic<int> m_footprintReads = 0;
    mutable std::atomic<int> m_statReads = 0;
    mutable std::atomic<int> m_ioReads = 0;
    mutable std::atomic<int> m_listReads = 0;
};

class FakeProcessorTicks final : public ProcessorTicksReader {
public:
    std::optional<QList<CoreTimes>> read() const override { return value.get(); }
    FakeValue<std::optional<QList<CoreTimes>>> value;
};

class FakeThermal final : public ThermalReader {
public:
    std::optional<ThermalLevel> thermalState() override { return value.get(); }
    FakeValue<std::optional<ThermalLevel>> value { ThermalLevel::nominal };
};

class FakeThreadScheduler final : public ThreadScheduler {
public:
    Expected<ThreadSchedule, SystemError> read(qint32 tid) const override;
    Expected<Done, SystemError> apply(qint32 tid, const ThreadSchedule &schedule) override;
    QList<int> allCores() const override { return { 0, 1, 2, 3 }; }

    void setThread(qint32 tid, ThreadSchedule schedule);
    std::optional<ThreadSchedule> thread(qint32 tid) const;
    // Every later apply to `tid` fails with `error` (0 lifts it).
    void failApply(qint32 tid, int error);

private:
    struct State {
        QMap<qint32, ThreadSchedule> threads;
        QMap<qint32, int> failures;
    };
    Mutex<State> m_state;
};

class FakeVolumeSpace final : public VolumeSpaceReader {
public:
    std::optional<VolumeCapacity> read(const QString &) const override { return value.get(); }
    FakeValue<std::optional<VolumeCapacity>> value;
};

class FakeWindowManager final : public WindowManagerLink {
public:
    bool isAvailable() const override;
    std::optional<qint32> activePid() const override;
    bool hasWindows(qint32 pid) const override;
    bool askToClose(qint32 pid) override;
    bool isHidden(qint32 pid) const override;
    bool bringForward(qint32 pid) override;
    void watchActivations(std::function<void(qint32 pid)> activated) override;

    void setAvailable(bool available);
    void setHidden(QSet<qint32> pids);
    // The processes asked to come forward, in order.
    QList<qint32> forwardRequests() const;
    void setWindows(QSet<qint32> pids);
    // Makes `pid` the active one and tells the watcher, as a window manager would.
    void activate(std::optional<qint32> pid);
    QList<qint32> closeRequests() const;
    // Runs after each close request that went out (a test ends its fake app there).
    void onClose(std::function<void(qint32 pid)> hook);

private:
    struct State {
        bool available = true;
        std::optional<qint32> active;
        QSet<qint32> windows;
        QSet<qint32> hidden;
        QList<qint32> closeRequests;
        QList<qint32> forwardRequests;
        std::function<void(qint32)> activated;
        std::function<void(qint32)> onClose;
    };
    Mutex<State> m_state;
};

class FakeWireless final : public WirelessReader {
public:
    std::optional<WirelessInterface> read() const override { return value.get(); }
    FakeValue<std::optional<WirelessInterface>> value;
};

class FakeSleepTimers final : public SleepTimersReader {
public:
    // The timers on external power; on battery the same unless `onBattery` is set.
    SleepTimers read(bool battery) const override
    {
        return battery ? onBattery.get().value_or(value.get()) : value.get();
    }
    FakeValue<SleepTimers> value;
    FakeValue<std::optional<SleepTimers>> onBattery;
};

// One fake of every reader, and the machine made of them.
class FakeMachine {
public:
    FakeMachine();

    // The bundle, pointing at the fakes below (which must outlive it): the application's own process
    // is `ownPid` of user 1000 on four processors; user names are "root" or "u" and the id; a process's
    // endpoints are read under a root that does not exist.
    Machine machine(qint32 ownPid = 4242);

    FakeProcessorTicks ticks;
    FakeMemory memory;
    FakeThermal thermal;
    FakePowerSupply power;
    FakeProcessTable processes;
    FakeProcessFacts processFacts;
    FakeSignaller signaller;
    FakeWindowManager windows;
    FakeThreadScheduler scheduler;
    FakeCoreTopology topology;
    FakeDiskStats disks;
    FakeNetworkCounters network;
    FakeVolumeSpace volumes;
    FakeGpuBusy gpu;
    FakeWireless wireless;
    FakeInhibitors inhibitors;
    FakeSleepTimers sleepTimers;
    FakeDesktopApps apps;
    FakeValue<double> uptime { 1234.5 };
};

} // namespace orvane::platform
