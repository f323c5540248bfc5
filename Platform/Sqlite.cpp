/*
 * Wraps the SQLite C calls in move-only owners. A database compiles SQL into statements, which are
 * bound, stepped and read column by column, then reset for another run or finalized by their
 * destructor. Being empty is a normal state for both: the calls test for it and answer false,
 * failed, none or a zero value. A transaction only borrows its database by reference, so the
 * database has to outlive it.
 */
#include "Platform/Sqlite.h"

#include <QFile>

#include <sqlite3.h>
#include <utility>

namespace orvane::platform {

SqliteStatement::~SqliteStatement()
{
    finalize();
}

SqliteStatement::SqliteStatement(SqliteStatement &&other) noexcept
    : m_statement(std::exchange(other.m_statement, nullptr))
{
}

SqliteStatement &SqliteStatement::operator=(SqliteStatement &&other) noexcept
{
    if (this != &other) {
        finalize();
        m_statement = std::exchange(other.m_statement, nullptr);
    }
    return *this;
}

void SqliteStatement::finalize()
{
    if (m_statement)
        sqlite3_finalize(std::exchange(m_statement, nullptr));
}

bool SqliteStatement::bind(int index, qint64 value)
{
    return m_statement && sqlite3_bind_int64(m_statement, index, value) == SQLITE_OK;
}

bool SqliteStatement::bind(int index, double value)
{
    return m_statement && sqlite3_bind_double(m_statement, index, value) == SQLITE_OK;
}

bool SqliteStatement::bind(int index, const QString &text)
{
    // The UTF-8 buffer dies when this function returns, so SQLITE_TRANSIENT makes SQLite copy it.
    // The length is in bytes, not characters.
    const QByteArray utf8 = text.toUtf8();
    return m_statement
        && sqlite3_bind_text64(m_statement, index, utf8.constData(), static_cast<sqlite3_uint64>(utf8.size()),
                               SQLITE_TRANSIENT, SQLITE_UTF8)
        == SQLITE_OK;
}

bool SqliteStatement::bindBlob(int index, const QByteArray &bytes)
{
    // An empty QByteArray may have no data pointer, which SQLite would store as NULL.
    static const char empty = 0;
    const char *data = bytes.isEmpty() ? &empty : bytes.constData();
    return m_statement
        && sqlite3_bind_blob64(m_statement, index, data, static_cast<sqlite3_uint64>(bytes.size()),
                               SQLITE_TRANSIENT)
        == SQLITE_OK;
}

SqliteStatement::Step SqliteStatement::step()
{
    if (!m_statement)
        return Step::failed;
    switch (sqlite3_step(m_statement)) {
    case SQLITE_ROW:
        return Step::row;
    case SQLITE_DONE:
        return Step::done;
    default:
        return Step::failed;
    }
}

bool SqliteStatement::reset()
{
    // SQLite repeats the failure of the preceding step here, so false after a failed step does not
    // mean that the statement was left where it stood.
    return m_statement && sqlite3_reset(m_statement) == SQLITE_OK;
}

bool SqliteStatement::isNull(int column) const
{
    return !m_statement || sqlite3_column_type(m_statement, column) == SQLITE_NULL;
}

qint64 SqliteStatement::int64(int column) const
{
    return m_statement ? sqlite3_column_int64(m_statement, column) : 0;
}

double SqliteStatement::real(int column) const
{
    return m_statement ? sqlite3_column_double(m_statement, column) : 0;
}

QString SqliteStatement::text(int column) const
{
    if (!m_statement)
        return {};
    // The text call comes first because it may convert the value to UTF-8, and the byte count has
    // to be that of the converted text. The pointer belongs to SQLite and lasts until the next
    // step or reset, hence the copy.
    const auto *data = sqlite3_column_text(m_statement, column);
    const int size = sqlite3_column_bytes(m_statement, column);
    return QString::fromUtf8(reinterpret_cast<const char *>(data), size);
}

QByteArray SqliteStatement::blob(int column) const
{
    if (!m_statement)
        return {};
    const void *data = sqlite3_column_blob(m_statement, column);
    const int size = sqlite3_column_bytes(m_statement, column);
    return QByteArray(static_cast<const char *>(data), size);
}

SqliteDatabase::~SqliteDatabase()
{
    close();
}

SqliteDatabase::SqliteDatabase(SqliteDatabase &&other) noexcept
    : m_handle(std::exchange(other.m_handle, nullptr))
{
}

SqliteDatabase &SqliteDatabase::operator=(SqliteDatabase &&other) noexcept
{
    if (this != &other) {
        close();
        m_handle = std::exchange(other.m_handle, nullptr);
    }
    return *this;
}

std::optional<SqliteDatabase> SqliteDatabase::open(const QString &path, int flags, QString *error)
{
    sqlite3 *handle = nullptr;
    const int result = sqlite3_open_v2(QFile::encodeName(path).constData(), &handle, flags, nullptr);
    if (result != SQLITE_OK) {
        // The message belongs to the handle, so it is copied before the close. Without a handle,
        // as when memory ran out, the result code supplies the text.
        if (error)
            *error = handle ? QString::fromUtf8(sqlite3_errmsg(handle))
                            : QString::fromUtf8(sqlite3_errstr(result));
        sqlite3_close(handle);
        return std::nullopt;
    }
    return SqliteDatabase(handle);
}

void SqliteDatabase::close()
{
    if (m_handle)
        sqlite3_close_v2(std::exchange(m_handle, nullptr));
}

bool SqliteDatabase::exec(const QString &sql)
{
    return m_handle
        && sqlite3_exec(m_handle, sql.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

std::optional<SqliteStatement> SqliteDatabase::prepare(const QString &sql)
{
    if (!m_handle)
        return std::nullopt;
    const QByteArray utf8 = sql.toUtf8();
    sqlite3_stmt *statement = nullptr;
    // Text of only blanks or comments gives SQLITE_OK and no statement, so the pointer is tested
    // as well. Anything after the first statement is ignored.
    if (sqlite3_prepare_v2(m_handle, utf8.constData(), static_cast<int>(utf8.size()), &statement, nullptr)
            != SQLITE_OK
        || !statement) {
        sqlite3_finalize(statement);
        return std::nullopt;
    }
    return SqliteStatement(statement);
}

bool SqliteDatabase::enableWriteAheadLog()
{
    auto statement = prepare(QStringLiteral("PRAGMA journal_mode = WAL"));
    return statement && statement->step() == SqliteStatement::Step::row
        && statement->text(0).compare(QLatin1String("wal"), Qt::CaseInsensitive) == 0;
}

QString SqliteDatabase::lastError() const
{
    return m_handle ? QString::fromUtf8(sqlite3_errmsg(m_handle)) : QStringLiteral("not open");
}

int SqliteDatabase::lastErrorCode() const
{
    // The low byte drops the extended part of a code: SQLITE_BUSY_SNAPSHOT, 517, becomes 517 & 255
    // = 5, SQLITE_BUSY.
    return m_handle ? (sqlite3_errcode(m_handle) & 0xff) : SQLITE_CANTOPEN;
}

// When BEGIN fails, as it does inside another open transaction, the object stays inactive and its
// destructor leaves the outer transaction alone.
SqliteTransaction::SqliteTransaction(SqliteDatabase &database, Kind kind)
    : m_database(database)
    , m_active(database.exec(kind == Kind::immediate ? QStringLiteral("BEGIN IMMEDIATE")
                                                     : QStringLiteral("BEGIN")))
{
}

SqliteTransaction::~SqliteTransaction()
{
    if (m_active)
        m_database.exec(QStringLiteral("ROLLBACK"));
}

bool SqliteTransaction::commit()
{
    if (!m_active)
        return false;
    // A failed COMMIT leaves the object active, so the caller may try again; otherwise the
    // destructor rolls back.
    if (!m_database.exec(QStringLiteral("COMMIT")))
        return false;
    m_active = false;
    return true;
}

} // namespace orvane::platform
