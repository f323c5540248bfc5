// A system library loaded by its soname when first needed: complete only when it and every function
// asked for are there.
#include "Platform/SystemLibrary.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string_view>
#include <vector>

using orvane::platform::SystemLibrary;

TEST(SystemLibraryTest, ALibraryIsCompleteOnlyWhenItAndEveryFunctionTakenAreFound)
{
    // The second row puts the missing name between two good ones: a later success must not make
    // the library complete again. With no functions listed, completeness rests on the library
    // alone, true for the one that loads and false for the one that does not.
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
            // Worked out for each name, apart from the row's complete: in the second row cos and
            // sqrt are still found although the library ends incomplete.
            const bool there = std::string_view(each.soname) == "libm.so.6"
                && std::string_view(name) != "no_such_function_here";
            EXPECT_EQ(function != nullptr, there) << each.soname << ' ' << name;
            // cos(0) is 1 and sqrt(0) is 0, so the result also shows that the pointer leads to the
            // function named and not to its neighbour.
            if (function)
                EXPECT_EQ(function(0.0), std::string_view(name) == "cos" ? 1.0 : 0.0);
        }
        EXPECT_EQ(library.complete(), each.complete) << each.soname;
    }
}

// A table names each function once: the member is of the function's own type, and is taken by its name.
#define ORVANE_TEST_TEXT_FUNCTIONS(F)                                                                        \
    F(length, strlen)                                                                                        \
    F(compare, strcmp)
// The macro gives this struct the pointers length and compare and the method takeFrom that fills
// them from a library.
struct TextFunctions {
    ORVANE_LIBRARY_FUNCTIONS(takeFrom, ORVANE_TEST_TEXT_FUNCTIONS)
};

TEST(SystemLibraryTest, ATableTakesEachOfItsFunctionsByItsOwnName)
{
    for (const char *soname : { "libc.so.6", "libno-such-library-here.so.0" }) {
        SystemLibrary library(soname);
        TextFunctions table;
        table.takeFrom(library);
        const bool there = std::string_view(soname) == "libc.so.6";
        EXPECT_EQ(library.complete(), there) << soname;
        // For the library that cannot be loaded at least one pointer must be null; the calls below
        // are made only when both were expected.
        EXPECT_EQ(table.length != nullptr && table.compare != nullptr, there) << soname;
        if (there) {
            EXPECT_EQ(table.length("four"), 4U);
            EXPECT_LT(table.compare("a", "b"), 0);
        }
    }
}
