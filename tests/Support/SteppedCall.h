// Another program that acts at an exact moment of a call, rather than whenever a timer lets it: the call
// runs on a thread of its own, and each system call of that thread that looks up a file's name (open,
// stat, rename, unlink, readlink, mkdir, link, the attribute calls, …) waits at its entry, before the
// kernel looks the name up, while the test runs its own step for that moment. A race test that swaps an
// item before the n-th such call, for every n the call has, meets every gap between a check and the act
// that follows it every time, on an idle machine as on a loaded one. Built on seccomp's user
// notifications (Linux 5.5 and later); the filter stays with the call's thread and ends with it.
//
// The call must do its work on its own thread and start none: a thread it started would keep the
// filter after the step ended. An attempt to start one fails (EAGAIN) and is reported.
#pragma once

#include <QString>

#include <functional>
#include <optional>

namespace orvane::testing {

struct Stepped {
    int moments = 0; // the calls that looked up a name, each one moment
    bool startedThread = false; // the call tried to start a thread, which was refused
};

// Why the calls of a thread cannot be stepped on this computer; none when they can.
std::optional<QString> steppingUnavailable();

// Runs `call` on a thread of its own and returns when it has returned; `before(n)` runs on the calling
// thread while the call waits at the entry of its n-th moment (n from 0). With `watched` a folder, only the
// system calls that look up a name that may be that folder or lie below it are moments (a name read in
// an open folder is read as that folder's path; one with ".." always counts): what another program does
// to the folder's entries cannot change what the others see, so swapping at them adds nothing. Without
// it every system call that looks up a name is one.
Stepped stepThrough(const std::function<void()> &call, const std::function<void(int moment)> &before,
                    const QString &watched = {});

} // namespace orvane::testing
