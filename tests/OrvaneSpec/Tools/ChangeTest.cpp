/*
 * Exercises how a change record is written to JSON, read back and asked about itself. Records are
 * built by position, passed through json::encode and json::decode, and compared whole, so a field
 * lost on either side shows up as inequality. Texts that must be refused are written by hand,
 * because the encoder could not produce them. The last two tests leave JSON aside and pin the
 * order of the kinds and the answers worked out from kind, path and folder flag.
 */
#include "OrvaneSpec/Tools/Change.h"

#include "OrvaneSpec/Json/Coding.h"
#include "tests/Support/QtPrinting.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace orvane;

namespace {
const QUuid someId = QUuid::fromString(QStringLiteral("E621E1F8-C36C-495A-93FC-0C247A3E6E5F"));

QJsonObject objectOf(const QByteArray &text)
{
    return QJsonDocument::fromJson(text).object();
}
} // namespace

TEST(Change, WithOnlyRequiredFieldsWritesFourKeysAndReadsBackEqual)
{
    const Change change { someId, Change::Kind::trashed, QStringLiteral("Documents/a.txt"), std::nullopt,
                          QStringLiteral("Moved a.txt to the Trash.") };
    const QByteArray text = json::encode(change).value();
    // Members left unset must not appear at all, not even as null. QJsonObject returns its keys
    // sorted, so this says nothing about the order in the written text.
    EXPECT_EQ(objectOf(text).keys(), (QStringList { "id", "kind", "path", "summary" }));
    EXPECT_EQ(objectOf(text).value("id").toString(), QStringLiteral("E621E1F8-C36C-495A-93FC-0C247A3E6E5F"));
    EXPECT_EQ(json::decode<Change>(text).value(), change);
}

TEST(Change, EveryFieldRoundTrips)
{
    // 9007199254740993 is 2^53 + 1. A coder that passed it through a double would read back
    // 9007199254740992, and the comparison would fail.
    const Change change { someId,
                          Change::Kind::setting,
                          QStringLiteral("/x"),
                          QStringLiteral("/y"),
                          QStringLiteral("s"),
                          quint64(9007199254740993ULL), // beyond the exact range of a double
                          ItemReference { "apps", "app", "notes" },
                          false };
    EXPECT_EQ(json::decode<Change>(json::encode(change).value()).value(), change);
}

TEST(Change, ReadingFailsOnMissingRequiredKeysAndUnknownKinds)
{
    // Each text breaks one rule: the first four lack id, kind, path and summary in turn, then come
    // a kind that does not exist, a negative byte count, and an item without its third member.
    const char *texts[] = {
        R"({"kind":"moved","path":"/a","summary":"s"})",
        R"({"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","path":"/a","summary":"s"})",
        R"({"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","kind":"moved","summary":"s"})",
        R"({"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","kind":"moved","path":"/a"})",
        R"({"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","kind":"burned","path":"/a","summary":"s"})",
        R"({"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","kind":"moved","path":"/a","summary":"s","bytes":-1})",
        R"({"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","kind":"moved","path":"/a","summary":"s","item":{"domain":"a","kind":"b"}})",
    };
    for (const char *text : texts)
        EXPECT_FALSE(json::decode<Change>(text).hasValue()) << text;
}

TEST(Change, KindsAndWhichCanBePutBack)
{
    const QList<Change::Kind> kinds = allCases<Change::Kind>();
    QStringList texts;
    QList<Change::Kind> reversible;
    for (Change::Kind kind : kinds) {
        texts.append(toString(kind));
        if (Change::isReversible(kind))
            reversible.append(kind);
    }
    // The joined text pins both spelling and order, so a new or moved kind has to be entered here
    // too.
    EXPECT_EQ(
        texts.join(u' '),
        QStringLiteral("created moved renamed copied trashed modified opened launched quit setting sent "
                       "deleted acted"));
    EXPECT_EQ(reversible,
              (QList<Change::Kind> { Change::Kind::created, Change::Kind::moved, Change::Kind::renamed,
                                     Change::Kind::copied, Change::Kind::trashed, Change::Kind::setting }));
}

TEST(Change, DerivedFacts)
{
    Change change { someId, Change::Kind::created, QStringLiteral("/a") };
    // The answer has three states: unknown while the flag is unset, true for a created folder, and
    // false once the kind is moved, even though the flag is still true.
    EXPECT_EQ(change.madeFolder(), std::nullopt);
    change.isFolder = true;
    EXPECT_EQ(change.madeFolder(), true);
    change.kind = Change::Kind::moved;
    EXPECT_EQ(change.madeFolder(), false);

    change.kind = Change::Kind::trashed;
    change.path = QStringLiteral("Documents/a.txt");
    EXPECT_FALSE(change.isTrashedPath());
    change.path = QStringLiteral("/Users/ann/Documents/a.txt");
    EXPECT_TRUE(change.isTrashedPath());

    EXPECT_EQ((ItemReference { "apps", "app", "notes" }).key(), QStringLiteral("apps:app:notes"));
}
