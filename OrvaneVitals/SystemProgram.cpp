/*
 * Maps a program to a fixed path and a time-out, runs it and hands its output back as text. The
 * entry points that take a Program ask isAvailable() first, then pass the path and time-out from
 * the table to the runners that take a path. The blocking runners work in the calling thread; the
 * coroutine ones offload the same functions to the programs pool, so both judge a run by the one
 * rule in text(). No state is kept between calls.
 */
#include "OrvaneVitals/SystemProgram.h"

#include "OrvaneSpec/Concurrency/Offload.h"
#include "Platform/ProgramRunner.h"

#include <unistd.h>

namespace orvane::vitals {

namespace {

struct Entry {
    const char *path;
    int seconds;
};

// Every enumerator has its row and there is no default label, so a compiler that warns of
// unhandled enumerators points at a new program without one. The return after the switch is
// reached only by a value outside the enumeration.
Entry entry(SystemProgram::Program program)
{
    using P = SystemProgram::Program;
    switch (program) {
    case P::ps:
        return { "/bin/ps", 2 };
    case P::pmset:
        return { "/usr/bin/pmset", 2 };
    case P::top:
        return { "/usr/bin/top", 5 };
    case P::nettop:
        return { "/usr/bin/nettop", 5 };
    case P::lsof:
        return { "/usr/sbin/lsof", 5 };
    case P::fdesetup:
        return { "/usr/bin/fdesetup", 2 };
    case P::firewall:
        return { "/usr/libexec/ApplicationFirewall/socketfilterfw", 2 };
    case P::csrutil:
        return { "/usr/bin/csrutil", 2 };
    case P::spctl:
        return { "/usr/sbin/spctl", 2 };
    case P::mdutil:
        return { "/usr/bin/mdutil", 2 };
    case P::tmutil:
        return { "/usr/bin/tmutil", 5 };
    case P::systemProfiler:
        return { "/usr/sbin/system_profiler", 15 };
    case P::coredumpctl:
        return { "/usr/bin/coredumpctl", 5 };
    case P::apt:
        return { "/usr/bin/apt", 10 };
    case P::aptConfig:
        return { "/usr/bin/apt-config", 2 };
    }
    return { "", 0 };
}

std::optional<QString> text(const platform::ProgramRun &run, bool acceptAnyStatus)
{
    // Judged before the status, since an exit status means something only for a run that exited:
    // accepting any status does not bring back the output of one that ended otherwise.
    if (run.ending != platform::ProgramRun::Ending::exited)
        return std::nullopt;
    // With status 1 the answer is none, or the output where any status is accepted. An empty
    // output is still a text, so callers can tell it from none.
    if (run.exitStatus != 0 && !acceptAnyStatus)
        return std::nullopt;
    return QString::fromUtf8(run.output); // invalid sequences become U+FFFD
}

} // namespace

QString SystemProgram::path(Program program)
{
    return QString::fromLatin1(entry(program).path);
}

std::chrono::seconds SystemProgram::timeout(Program program)
{
    return std::chrono::seconds(entry(program).seconds);
}

bool SystemProgram::isAvailable(Program program)
{
    using P = SystemProgram::Program;
    if (program != P::coredumpctl && program != P::apt && program != P::aptConfig)
        return false;
    // Asked afresh on each call, so a program installed while this process runs is found by the
    // next one.
    return ::access(entry(program).path, X_OK) == 0;
}

std::optional<QString> SystemProgram::runPath(const QString &path, const QStringList &arguments,
                                              std::chrono::milliseconds timeout, bool acceptsFailure)
{
    return text(platform::runProgram(path, arguments, timeout, platform::ProgramOutput::standardOutput),
                acceptsFailure);
}

std::optional<QString> SystemProgram::runMergedPath(const QString &path, const QStringList &arguments,
                                                    std::chrono::milliseconds timeout)
{
    // The true skips the status test in text(), so only a run that did not exit gives none.
    return text(platform::runProgram(path, arguments, timeout, platform::ProgramOutput::merged), true);
}

QCoro::Task<std::optional<QString>> SystemProgram::readPath(QString path, QStringList arguments,
                                                            std::chrono::milliseconds timeout,
                                                            bool acceptsFailure)
{
    // The job owns copies of its inputs: it runs on another thread and must not refer to this
    // coroutine's frame.
    auto run = [path, arguments, timeout, acceptsFailure] {
        return runPath(path, arguments, timeout, acceptsFailure);
    };
    auto future = offload(Quality::programs, std::move(run));
    co_return co_await future;
}

QCoro::Task<std::optional<QString>> SystemProgram::readMergedPath(QString path, QStringList arguments,
                                                                  std::chrono::milliseconds timeout)
{
    auto run = [path, arguments, timeout] { return runMergedPath(path, arguments, timeout); };
    auto future = offload(Quality::programs, std::move(run));
    co_return co_await future;
}

std::optional<QString> SystemProgram::runBlocking(Program program, const QStringList &arguments,
                                                  bool acceptsFailure)
{
    if (!isAvailable(program))
        return std::nullopt;
    return runPath(path(program), arguments, timeout(program), acceptsFailure);
}

std::optional<QString> SystemProgram::runAllBlocking(Program program, const QStringList &arguments)
{
    if (!isAvailable(program))
        return std::nullopt;
    return runMergedPath(path(program), arguments, timeout(program));
}

QCoro::Task<std::optional<QString>> SystemProgram::read(Program program, QStringList arguments,
                                                        bool acceptsFailure)
{
    // A QCoro task starts at once, so this answer comes without a suspension and without taking a
    // place in the pool.
    if (!isAvailable(program))
        co_return std::nullopt;
    const QString programPath = path(program);
    co_return co_await readPath(programPath, arguments, timeout(program), acceptsFailure);
}

QCoro::Task<std::optional<QString>> SystemProgram::readAll(Program program, QStringList arguments)
{
    if (!isAvailable(program))
        co_return std::nullopt;
    const QString programPath = path(program);
    co_return co_await readMergedPath(programPath, arguments, timeout(program));
}

} // namespace orvane::vitals
