// A process for the activity tests to act on: it says "ready" once it is set up, then waits until it
// is ended. "threads" starts a second thread first; "ignore-term" ignores SIGTERM.
#include <csignal>
#include <cstdio>
#include <cstring>
#include <thread>
#include <unistd.h>

int main(int argc, char **argv)
{
    const char *mode = argc > 1 ? argv[1] : "";
    if (std::strcmp(mode, "ignore-term") == 0)
        std::signal(SIGTERM, SIG_IGN);
    std::thread second;
    if (std::strcmp(mode, "threads") == 0)
        second = std::thread([] {
            for (;;)
                ::pause();
        });
    std::puts("ready");
    std::fflush(stdout);
    for (;;)
        ::pause();
}
