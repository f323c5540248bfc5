// The RAII SQLite wrapper and the zlib blobs that stand in for LZFSE.
#include "Platform/Sqlite.h"

#include "Platform/BlobCompression.h"
#include "tests/Support/HomeBuilder.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace orvane::platform;
using orvane::testing::HomeBuilder;

namespace {

// SQLITE_OPEN_NOMUTEX leaves out SQLite's lock on the connection, so two threads must not use one
// at the same time. CREATE is needed because the tests name database files that are not there yet.
constexpr int readWriteCreate = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;

// Gives -1 when the statement cannot be prepared or yields no row, so a failed query is not
// mistaken for the 0 of an empty table.
qint64 count(SqliteDatabase &db)
{
    auto statement = db.prepare(QStringLiteral("SELECT COUNT(*) FROM t"));
    return statement && statement->step() == SqliteStatement::Step::row ? statement->int64(0) : -1;
}

} // namespace

TEST(Sqlite, StatementsBindAndReadBack)
{
    HomeBuilder home;
    auto db = SqliteDatabase::open(home.path(QStringLiteral("a.sqlite")), readWriteCreate);
    ASSERT_TRUE(db);
    EXPECT_TRUE(db->enableWriteAheadLog());
    ASSERT_TRUE(db->exec(QStringLiteral("CREATE TABLE t(k INTEGER PRIMARY KEY, r REAL, x TEXT, b BLOB)")));

    auto insert = db->prepare(QStringLiteral("INSERT OR REPLACE INTO t(k, r, x, b) VALUES (?, ?, ?, ?)"));
    ASSERT_TRUE(insert);
    // This is 2^53 + 1. Passed through a double it would come back as 9007199254740992, and the
    // comparison after the SELECT would fail.
    const qint64 big = 9'007'199'254'740'993; // not exact as a double
    EXPECT_TRUE(insert->bind(1, big));
    EXPECT_TRUE(insert->bind(2, 0.25));
    EXPECT_TRUE(insert->bind(3, QStringLiteral("Grüße")));
    // The length is given because the first byte is zero: read as a C string, the blob would be
    // empty.
    EXPECT_TRUE(insert->bindBlob(4, QByteArray("\0\1\2", 3)));
    EXPECT_EQ(insert->step(), SqliteStatement::Step::done);
    // SQLite refuses new bindings on a statement that was stepped and not reset since.
    EXPECT_TRUE(insert->reset());
    EXPECT_TRUE(insert->bind(1, qint64(1)));
    EXPECT_TRUE(insert->bindBlob(4, QByteArray())); // empty, not NULL
    EXPECT_EQ(insert->step(), SqliteStatement::Step::done);

    // Descending keys bring the big row first and row 1 second. Columns count from 0 here, while
    // the parameters above count from 1.
    auto select = db->prepare(QStringLiteral("SELECT k, r, x, b FROM t ORDER BY k DESC"));
    ASSERT_TRUE(select);
    ASSERT_EQ(select->step(), SqliteStatement::Step::row);
    EXPECT_EQ(select->int64(0), big);
    EXPECT_EQ(select->real(1), 0.25);
    EXPECT_EQ(select->text(2), QStringLiteral("Grüße"));
    EXPECT_EQ(select->blob(3), QByteArray("\0\1\2", 3));
    ASSERT_EQ(select->step(), SqliteStatement::Step::row);
    // An empty result from blob() alone would not tell an empty blob from NULL; isNull() does.
    EXPECT_FALSE(select->isNull(3));
    EXPECT_TRUE(select->blob(3).isEmpty());
    EXPECT_EQ(select->step(), SqliteStatement::Step::done);

    EXPECT_FALSE(db->prepare(QStringLiteral("SELECT FROM nowhere")));
    EXPECT_FALSE(db->exec(QStringLiteral("INSERT INTO missing VALUES (1)")));
    EXPECT_FALSE(db->lastError().isEmpty());
}

TEST(Sqlite, TransactionsRollBackUnlessCommitted)
{
    HomeBuilder home;
    auto db = SqliteDatabase::open(home.path(QStringLiteral("b.sqlite")), readWriteCreate);
    ASSERT_TRUE(db);
    ASSERT_TRUE(db->exec(QStringLiteral("CREATE TABLE t(k INTEGER PRIMARY KEY)")));
    {
        // No commit before the closing brace, so the destructor undoes the insert and the count is
        // 0.
        SqliteTransaction transaction(*db);
        ASSERT_TRUE(transaction.isActive());
        ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO t VALUES (1)")));
    }
    EXPECT_EQ(count(*db), 0);
    {
        SqliteTransaction transaction(*db);
        ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO t VALUES (2)")));
        EXPECT_TRUE(transaction.commit());
    }
    // One row, not two: the second transaction keeps its own insert and does not bring back the
    // one rolled back.
    EXPECT_EQ(count(*db), 1);
}

TEST(Sqlite, OpenFailsCleanly)
{
    QString error;
    EXPECT_FALSE(
        SqliteDatabase::open(QStringLiteral("/nonexistent/folder/c.sqlite"), readWriteCreate, &error));
    EXPECT_FALSE(error.isEmpty());
    // A database that was never opened answers calls with failure.
    SqliteDatabase closed;
    EXPECT_FALSE(closed.exec(QStringLiteral("SELECT 1")));
    EXPECT_FALSE(closed.prepare(QStringLiteral("SELECT 1")));
}

TEST(BlobCompression, RoundTripsAndRefusesDamagedStreams)
{
    // 200 times 13 bytes and 2 more make 2602. The repetition lets the packed form be smaller; the
    // last two bytes show that binary data survives.
    const QByteArray original = QByteArray("health point ").repeated(200) + QByteArray("\0\xff", 2);
    const auto packed = compressBlob(original);
    ASSERT_TRUE(packed);
    EXPECT_LT(packed->size(), original.size());
    EXPECT_EQ(decompressBlob(*packed), original);
    EXPECT_EQ(decompressBlob(*compressBlob(QByteArray())), QByteArray());

    EXPECT_FALSE(decompressBlob(packed->left(packed->size() / 2))); // truncated
    EXPECT_FALSE(decompressBlob(*packed + "x")); // followed by other bytes
    EXPECT_FALSE(decompressBlob(QByteArray("not a zlib stream")));
    QByteArray flipped = *packed;
    // XOR with a nonzero value changes the byte for certain while the length stays the same, so
    // the damage must be found from the content.
    flipped[flipped.size() / 2] = static_cast<char>(flipped[flipped.size() / 2] ^ 0x55);
    EXPECT_FALSE(decompressBlob(flipped));
    EXPECT_FALSE(decompressBlob(*packed, 100)); // unpacks to more than the limit
}
