// A thin owner of the SQLite 3 C API: a database handle that is always closed, statements that are
// always finalized, transactions that roll back unless committed. The library is the same on both
// systems; this only makes its handles RAII and its texts QStrings. Nothing here throws: failures are
// false, none or a step result, and lastError() tells why.
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

struct sqlite3;
struct sqlite3_stmt;

namespace orvane::platform {

class SqliteStatement {
public:
    enum class Step { row, done, failed };

    SqliteStatement() = default;
    ~SqliteStatement();
    SqliteStatement(SqliteStatement &&other) noexcept;
    SqliteStatement &operator=(SqliteStatement &&other) noexcept;
    SqliteStatement(const SqliteStatement &) = delete;
    SqliteStatement &operator=(const SqliteStatement &) = delete;

    // Parameters count from 1, as in SQLite. Each returns false when SQLite refuses the value.
    bool bind(int index, qint64 value);
    bool bind(int index, double value);
    bool bind(int index, const QString &text);
    bool bindBlob(int index, const QByteArray &bytes); // SQLite keeps its own copy

    Step step();
    // Back to the first step, with the bindings kept.
    bool reset();

    // Columns count from 0.
    bool isNull(int column) const;
    qint64 int64(int column) const;
    double real(int column) const;
    QString text(int column) const;
    QByteArray blob(int column) const;

    bool isValid() const { return m_statement != nullptr; }

private:
    friend class SqliteDatabase;
    explicit SqliteStatement(sqlite3_stmt *statement)
        : m_statement(statement)
    {
    }
    void finalize();

    sqlite3_stmt *m_statement = nullptr;
};

class SqliteDatabase {
public:
    // Not open.
    SqliteDatabase() = default;
    ~SqliteDatabase();
    SqliteDatabase(SqliteDatabase &&other) noexcept;
    SqliteDatabase &operator=(SqliteDatabase &&other) noexcept;
    SqliteDatabase(const SqliteDatabase &) = delete;
    SqliteDatabase &operator=(const SqliteDatabase &) = delete;

    // sqlite3_open_v2 with `flags` (SQLITE_OPEN_*); none when it fails, and whatever handle SQLite made
    // on the way is closed. `error`, when given, receives SQLite's message.
    static std::optional<SqliteDatabase> open(const QString &path, int flags, QString *error = nullptr);

    // sqlite3_close_v2: the handle goes at once, SQLite finishes closing when the last statement ends.
    void close();

    // Runs one or more statements that give no rows; false when one fails.
    bool exec(const QString &sql);
    // None when the text does not compile (or the database is not open).
    std::optional<SqliteStatement> prepare(const QString &sql);

    // The journal mode SQLite reports after "PRAGMA journal_mode = WAL": true when it is "wal".
    bool enableWriteAheadLog();

    QString lastError() const;
    // The primary result code of the last failed call (SQLITE_CORRUPT, SQLITE_NOTADB, …).
    int lastErrorCode() const;
    sqlite3 *handle() const { return m_handle; }

private:
    explicit SqliteDatabase(sqlite3 *handle)
        : m_handle(handle)
    {
    }

    sqlite3 *m_handle = nullptr;
};

// BEGIN on construction; ROLLBACK on destruction unless commit() succeeded. An immediate transaction
// takes the write lock at once (BEGIN IMMEDIATE), so a writer never fails half-way for want of it.
class SqliteTransaction {
public:
    enum class Kind { deferred, immediate };
    explicit SqliteTransaction(SqliteDatabase &database, Kind kind = Kind::deferred);
    ~SqliteTransaction();
    SqliteTransaction(const SqliteTransaction &) = delete;
    SqliteTransaction &operator=(const SqliteTransaction &) = delete;

    bool isActive() const { return m_active; }
    bool commit();

private:
    SqliteDatabase &m_database;
    bool m_active = false;
};

} // namespace orvane::platform
