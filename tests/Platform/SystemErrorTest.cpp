/*
 * Checks that an errno value gives its symbol, its description and both joined as one text.
 */
#include "Platform/SystemError.h"

#include <cerrno>
#include <gtest/gtest.h>

using orvane::platform::SystemError;

TEST(SystemError, NamesErrorsBySymbolAndDescription)
{
    const SystemError notEmpty { ENOTEMPTY };
    EXPECT_EQ(notEmpty.symbol(), QStringLiteral("ENOTEMPTY"));
    EXPECT_EQ(notEmpty.description(), QStringLiteral("Directory not empty"));
    EXPECT_EQ(notEmpty.text(), QStringLiteral("Directory not empty (ENOTEMPTY)"));
}

TEST(SystemError, UnnamedNumberStillReadable)
{
    // Without a known symbol, the number itself follows the E.
    const SystemError odd { 9999 };
    EXPECT_EQ(odd.symbol(), QStringLiteral("E9999"));
    EXPECT_FALSE(odd.description().isEmpty());
}
