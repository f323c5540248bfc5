// A system library loaded by its soname when first needed: complete only when it and every function
// asked for are there.
#include "Platform/SystemLibrary.h"

#include <gtest/gtest.h>
#include <string_view>
#include <vector>

using orvane::platform::SystemLibrary;

TEST(SystemLibraryTest, ALibraryIsCompleteOnlyWhenItAndEveryFunctionTakenAreFound)
{
    const struct {
        const char *soname;
        std::vector<const char *> functions;
        bool complete;
    } cases[] = {
        { "libm.so.6", { "cos", "sqrt" }, true },
        { "libm.so.6", { "cos", "no_such_function_here", "sqrt" }, false },
        { "libm.so.6", {}, true },
        { "libno-such-library-here.so.0", { "cos" }, false },
        { "libno-such-library-here.so.0", {}, false },
    };
    for (const auto &each : cases) {
        SystemLibrary library(each.soname);
        for (const char *name : each.functions) {
            double (*function)(double) = nullptr;
            library.take(function, name);
            const bool there = std::string_view(each.soname) == "libm.so.6"
                && std::string_view(name) != "no_such_function_here";
            EXPECT_EQ(function != nullptr, there) << each.soname << ' ' << name;
            if (function)
                EXPECT_EQ(function(0.0), std::string_view(name) == "cos" ? 1.0 : 0.0);
        }
        EXPECT_EQ(library.complete(), each.complete) << each.soname;
    }
}
