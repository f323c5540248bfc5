/*
 * Compares schemas built through the factory functions to check that bounds and field order count
 * towards equality, then converts provenance values to and from their text.
 */
#include "OrvaneSpec/Agent/Schema.h"

#include <gtest/gtest.h>

using orvane::Provenance;
using orvane::Schema;

TEST(Schema, EqualityComparesBoundsAndFieldsInOrder)
{
    // An omitted bound is not the same as an explicit 0, so the two must not be folded together.
    EXPECT_NE(Schema::array(Schema::string()), Schema::array(Schema::string(), 0));
    EXPECT_EQ(Schema::array(Schema::string(), 0, 3), Schema::array(Schema::string(), 0, 3));
    EXPECT_NE(Schema::choice({ QStringLiteral("a"), QStringLiteral("b") }),
              Schema::choice({ QStringLiteral("b"), QStringLiteral("a") }));

    const Schema::Field name { QStringLiteral("name"), QStringLiteral("The file's name."), Schema::string(),
                               false };
    const Schema::Field size { QStringLiteral("size"), QStringLiteral("Bytes."), Schema::integer(), true };
    const Schema one = Schema::object(QStringLiteral("File"), { name, size });
    EXPECT_EQ(one, Schema::object(QStringLiteral("File"), { name, size }));
    EXPECT_EQ(qHash(one), qHash(Schema::object(QStringLiteral("File"), { name, size })));
    EXPECT_NE(one, Schema::object(QStringLiteral("File"), { size, name }));
    // Unequal values may share a hash in general; this pins that these two do not, so the hash has
    // to tell an omitted bound from 0.
    EXPECT_NE(qHash(Schema::array(Schema::string())), qHash(Schema::array(Schema::string(), 0)));
}

TEST(Provenance, ReadsOnlyItsOwnTexts)
{
    EXPECT_EQ(orvane::fromString<Provenance>(u"userTyped"), Provenance::userTyped);
    EXPECT_EQ(orvane::fromString<Provenance>(u"typed"), std::nullopt);
    EXPECT_EQ(orvane::toString(Provenance::web), QStringLiteral("web"));
}
