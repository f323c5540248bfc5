// Stands in for macOS's per-process calls: sysctl(KERN_PROC_ALL) for the process list with each
// process's effective user, proc_pid_rusage and proc_pidinfo(PROCESSOR_TASKINFO) for processor time,
// memory and disk bytes, proc_pidpath and proc_name for names. Linux has them all under /proc/PID:
// the folder's owner or "status" (effective user), "statm" or "status" (anonymous memory), "stat"
// (processor ticks, start time, resident pages, threads), "io" (bytes read from and written to
// storage), "smaps_rollup" (the memory footprint), "exe" and "cmdline".
// Another user's "io", "smaps_rollup" and "exe" are closed to an ordinary user, as on macOS.
#pragma once

#include "Platform/FileDescriptor.h"
#include "Platform/ProcFs.h"

#include <QList>
#include <QMap>
#include <QStringList>

#include <atomic>
#include <memory>
#include <optional>
#include <sys/types.h>
#include <vector>

namespace orvane::platform {

struct ProcessStat {
    QByteArray command; // the kernel's short name, at most 15 bytes
    char state = '?';
    qint32 parent = 0;
    quint64 userTicks = 0; // clock ticks (ticksPerSecond)
    quint64 systemTicks = 0;
    quint64 startTicks = 0; // clock ticks after boot: with the pid, tells a process from a later one
    qint64 threads = 0;
    quint64 residentPages = 0;
    // A thread of the kernel itself (PF_KTHREAD among the flags): it runs as the superuser and has no
    // memory of its own, so its "status" and "smaps_rollup" have nothing to add.
    bool kernelThread = false;
    // The page faults of the whole process so far, those served from memory and those that read
    // storage: with its processor time and resident size, they move whenever its own memory does.
    quint64 minorFaults = 0;
    quint64 majorFaults = 0;

    bool operator==(const ProcessStat &) const = default;
};

struct ProcessEntry {
    qint32 pid = 0;
    quint32 effectiveUid = 0;
    // RssAnon + VmSwap in bytes (kernel counters, free to read): tells whether the process's own
    // memory changed since its footprint was last measured. None where not given (a kernel thread, a
    // process that holds no memory any more).
    std::optional<quint64> anonymousBytes = std::nullopt;
    // "stat" as the list read it (Linux reads it first, to know a kernel thread without its "status");
    // none where the list gives no stat, and the reader's stat(pid) is asked instead.
    std::optional<ProcessStat> stat = std::nullopt;

    bool operator==(const ProcessEntry &) const = default;
};

struct ProcessIo {
    quint64 readBytes = 0; // bytes fetched from storage
    quint64 writtenBytes = 0; // bytes sent to storage

    bool operator==(const ProcessIo &) const = default;
};

// /proc/PID/stat; the name in brackets may itself hold spaces and brackets.
std::optional<ProcessStat> parseProcessStat(QByteArrayView text);
// /proc/PID/io's read_bytes and write_bytes.
std::optional<ProcessIo> parseProcessIo(QByteArrayView text);
// The effective user of /proc/PID/status ("Uid:" real effective saved fs).
std::optional<quint32> parseEffectiveUid(QByteArrayView status);
// RssAnon + VmSwap of /proc/PID/status in bytes; none when RssAnon is missing (a kernel thread).
std::optional<quint64> parseAnonymousBytes(QByteArrayView status);
// The anonymous memory of /proc/PID/statm ("size resident shared text lib data dt", in pages): resident
// less shared, in bytes, which is status's RssAnon (the kernel counts resident as shared, i.e. RssFile +
// RssShmem, plus RssAnon). The inner value is none where the process holds no memory (size 0: a zombie,
// a process ending), as its status then has no RssAnon; none when the text is not statm's.
std::optional<std::optional<quint64>> parseStatmAnonymousBytes(QByteArrayView statm, quint64 pageSize);
// Whether /proc/swaps names a swap area with pages in it; a line that cannot be read counts as in use.
bool parseSwapInUse(QByteArrayView swaps);
// The memory the process alone holds, in bytes: Private_Clean + Private_Dirty + SwapPss of smaps_rollup.
std::optional<quint64> parseFootprint(QByteArrayView smapsRollup);
// The most a process's footprint can be, from the free counters of its stat and its anonymous memory
// (RssAnon + VmSwap, ProcessEntry::anonymousBytes), on a machine of `cpus` possible cores. Its private
// pages are among its resident ones and its share of swap is at most its swap, so the footprint is at
// most resident size + swap; the kernel's counters lag the pages, so a margin is added: each of the
// four counters (file, anonymous, shared memory and swap) is summed over per-core deltas of fewer than
// max(32, 2 × cores) pages that the figure may not yet hold, and older kernels keep up to 64 events a
// thread before adding them. None without the counters, or where the cores are not known.
std::optional<quint64> footprintCeiling(const ProcessStat &stat, std::optional<quint64> anonymousBytes,
                                        quint64 pageSize, int cpus);

class ProcessTableReader {
public:
    virtual ~ProcessTableReader() = default;

    // Whether processes can be read at all (/proc is there).
    virtual bool isAvailable() const = 0;

    // Every process (pid above 0) with its effective user id, in /proc's order; none when /proc cannot
    // be listed.
    virtual std::optional<QList<ProcessEntry>> allProcesses() const = 0;
    virtual std::optional<ProcessStat> stat(qint32 pid) const = 0;
    virtual std::optional<ProcessIo> io(qint32 pid) const = 0;
    virtual std::optional<quint64> footprintBytes(qint32 pid) const = 0;
    // The most footprintBytes could give for the process of `stat` with that anonymous memory, without
    // reading it (see footprintCeiling); none where the reader cannot tell.
    virtual std::optional<quint64> footprintCeiling(const ProcessStat &stat,
                                                    std::optional<quint64> anonymousBytes) const
    {
        (void)stat;
        (void)anonymousBytes;
        return std::nullopt;
    }
    // The executable's path, " (deleted)" removed.
    virtual std::optional<QString> executablePath(qint32 pid) const = 0;
    virtual QStringList commandLine(qint32 pid) const = 0;

    // The time since the computer started, in clock ticks (as a process's startTicks counts); none
    // where the reader cannot tell.
    virtual std::optional<quint64> ticksSinceBoot() const { return std::nullopt; }

    // The application's own effective user id.
    virtual quint32 ownUid() const = 0;
    virtual quint64 ticksPerSecond() const = 0;
    virtual quint64 pageSize() const = 0;
};

// How many processes run: the numeric entries of /proc (the count of proc_listallpids); 0 when /proc
// cannot be read.
qsizetype countProcesses(const SystemRoot &root = SystemRoot());

class LinuxProcessTable final : public ProcessTableReader {
public:
    explicit LinuxProcessTable(SystemRoot root = SystemRoot());
    ~LinuxProcessTable() override;

    bool isAvailable() const override;
    std::optional<QList<ProcessEntry>> allProcesses() const override;
    std::optional<ProcessStat> stat(qint32 pid) const override;
    std::optional<ProcessIo> io(qint32 pid) const override;
    std::optional<quint64> footprintBytes(qint32 pid) const override;
    std::optional<quint64> footprintCeiling(const ProcessStat &stat,
                                            std::optional<quint64> anonymousBytes) const override;
    std::optional<QString> executablePath(qint32 pid) const override;
    QStringList commandLine(qint32 pid) const override;
    std::optional<quint64> ticksSinceBoot() const override;
    quint32 ownUid() const override;
    quint64 ticksPerSecond() const override;
    quint64 pageSize() const override;

    // How many files this table has opened so far: a reading whose records are kept open opens none.
    quint64 filesOpened() const { return m_opened.load(std::memory_order_relaxed); }

private:
    // The records read for every process at every reading; these are kept open between readings.
    enum class Record : quint8 { stat, statm, status, io };
    struct KeptRecords;

    QByteArray processPath(qint32 pid, const char *file) const;
    // /proc/PID/FILE, one record the kernel makes whole at the first read, read into a buffer of this
    // thread (valid until its next read); none when it cannot be opened or read.
    std::optional<QByteArrayView> readRecord(qint32 pid, const char *file, qsizetype limit) const;
    // The same for one of the records kept open: read again through the descriptor kept from the last
    // reading, where there is one.
    std::optional<QByteArrayView> readKeptRecord(qint32 pid, Record record, qsizetype limit) const;
    FileDescriptor openProcFile(const char *relative) const;
    // Closes the kept records of the processes not `listed` (those that ended).
    void forgetAllBut(std::vector<qint32> listed) const;
    // The same for a file relative to /proc ("PID/stat", "swaps").
    std::optional<QByteArrayView> readProcFile(const char *relative, qsizetype limit) const;
    // Whether some process's memory may be in swap (its VmSwap only "status" gives); true when /proc/swaps
    // cannot be read.
    bool swapMayBeInUse() const;
    // A process's entry (not a kernel thread's) from its folder's owner and its statm, without its stat
    // and status; none when either cannot be read (no statm in a tree that has only status, or the process
    // ended).
    std::optional<ProcessEntry> entryWithoutStatus(qint32 pid) const;

    SystemRoot m_root;
    // The root's "proc" folder, opened once: each file is opened relative to it, without walking the
    // path from the root every time. Empty when it could not be opened; files are then opened by path.
    FileDescriptor m_proc;
    // The descriptors kept open, where the root's "proc" is the kernel's own (a file of a copied tree
    // would still read after it was removed); none elsewhere.
    std::unique_ptr<KeptRecords> m_kept;
    // Whether the root's "proc" is the kernel's own, whose records nothing else can replace.
    bool m_kernelProc = false;
    mutable std::atomic<quint64> m_opened = 0;
    // The cores the machine can bring online (the root's sys/devices/system/cpu/possible), read once:
    // the kernel's memory counters keep a delta on each; 0 where not known.
    int m_possibleCores = 0;
};

} // namespace orvane::platform
