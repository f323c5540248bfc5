// The one place that runs macOS's command-line programs: each by its fixed path with its own
// time-out, an environment of exactly LC_ALL=C, its output collected and handed back as text (or
// nothing when the run did not succeed). It never parses; the callers do.
//
// Linux: the paths of macOS's programs hold other programs or nothing ("/bin/ps" is procps,
// "/usr/bin/pmset" does not exist), so none of them is ever run here: their entry points answer nothing
// at once and the callers' readers of /proc take their place. The table also names the few Linux
// programs the checkup reads (coredumpctl, apt, apt-config), which run when they are installed. The runner
// behind them is the same for any path (readPath, readMergedPath) and is what the entry points use where a
// program is available.
#pragma once

#include <QString>
#include <QStringList>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <optional>

namespace orvane::vitals {

class SystemProgram {
public:
    enum class Program {
        ps,
        pmset,
        top,
        nettop,
        lsof,
        fdesetup,
        firewall,
        csrutil,
        spctl,
        mdutil,
        tmutil,
        systemProfiler,
        // Linux's own, read by the checkup: the crash list, the waiting packages and apt's settings.
        coredumpctl,
        apt,
        aptConfig
    };

    SystemProgram() = delete;

    static QString path(Program program);
    static std::chrono::seconds timeout(Program program);
    // Whether the computer has the program the table names: never the macOS programs on Linux (their
    // paths hold other programs or nothing); Linux's own when they are installed.
    static bool isAvailable(Program program);

    // Standard output; none on a failed start, a signal (the time-out's kill among them) or a non-zero
    // status unless `acceptsFailure`. Runs on the program pool; the caller is suspended, not blocked.
    static QCoro::Task<std::optional<QString>> read(Program program, QStringList arguments,
                                                    bool acceptsFailure);
    // Standard output and error interleaved, whatever the exit status; none on a failed start or a signal.
    static QCoro::Task<std::optional<QString>> readAll(Program program, QStringList arguments);
    // As read(), blocking the calling thread for the whole run.
    static std::optional<QString> runBlocking(Program program, const QStringList &arguments,
                                              bool acceptsFailure);
    // As readAll(), blocking the calling thread for the whole run.
    static std::optional<QString> runAllBlocking(Program program, const QStringList &arguments);

    // The runner for any path.
    static std::optional<QString> runPath(const QString &path, const QStringList &arguments,
                                          std::chrono::milliseconds timeout, bool acceptsFailure);
    static std::optional<QString> runMergedPath(const QString &path, const QStringList &arguments,
                                                std::chrono::milliseconds timeout);
    static QCoro::Task<std::optional<QString>>
    readPath(QString path, QStringList arguments, std::chrono::milliseconds timeout, bool acceptsFailure);
    static QCoro::Task<std::optional<QString>> readMergedPath(QString path, QStringList arguments,
                                                              std::chrono::milliseconds timeout);
};

} // namespace orvane::vitals
