/*
 * Checks that enumerators turn into texts and back for enumerations declared whole at namespace
 * scope, given a table of texts afterwards, or declared inside a class. Reading a text is exact,
 * and one that names no case gives nullopt.
 */
#include "OrvaneCore/Enumeration.h"

#include <gtest/gtest.h>

namespace sample {
ORVANE_ENUM(Grade, excellent, good, fair, poor)

enum class Sort { nameAscending = 4, sizeDescending = 9 };
// The values 4 and 9 leave gaps, so a text cannot be found by using the value as an index.
ORVANE_ENUM_TEXTS(Sort, { Sort::nameAscending, "name" }, { Sort::sizeDescending, "size" })

struct Query {
    ORVANE_MEMBER_ENUM(Field, created, modified)
};
} // namespace sample

using namespace sample;

TEST(Enumeration, TextsFollowCaseNamesOrTheirTable)
{
    EXPECT_EQ(orvane::toString(Grade::fair), QStringLiteral("fair"));
    EXPECT_EQ(orvane::fromString<Grade>(u"poor"), Grade::poor);
    EXPECT_EQ(orvane::fromString<Grade>(u"Poor"), std::nullopt);
    EXPECT_EQ(orvane::allCases<Grade>(),
              (QList<Grade> { Grade::excellent, Grade::good, Grade::fair, Grade::poor }));

    EXPECT_EQ(orvane::toString(Sort::sizeDescending), QStringLiteral("size"));
    EXPECT_EQ(orvane::fromString<Sort>(u"name"), Sort::nameAscending);
    EXPECT_EQ(orvane::fromString<Sort>(u"nameAscending"), std::nullopt);

    EXPECT_EQ(orvane::toString(Query::Field::modified), QStringLiteral("modified"));
    EXPECT_EQ(orvane::enumTable<Query::Field>().typeName(), QStringLiteral("Field"));
}
