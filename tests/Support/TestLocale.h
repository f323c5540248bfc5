// The locale a test run takes: CTest gives every test C.UTF-8, and a second run of the whole suite
// asks for another one (de_DE.UTF-8, whose decimal separator is a comma) through ORVANE_TEST_LOCALE.
// Called first in main, before the application object reads the environment.
#pragma once

#include <clocale>
#include <cstdio>
#include <cstdlib>

namespace orvane::test {

inline void takeRequestedLocale()
{
    const char *requested = std::getenv("ORVANE_TEST_LOCALE");
    if (!requested || !*requested)
        return;
    ::setenv("LC_ALL", requested, 1);
    ::setenv("LANG", requested, 1);
    // A locale the machine lacks would quietly leave the run in C; stop instead.
    if (!std::setlocale(LC_ALL, requested)) {
        std::fprintf(stderr, "The locale %s asked for by ORVANE_TEST_LOCALE is not installed.\n", requested);
        std::exit(2);
    }
}

} // namespace orvane::test
