#include "gvzcore/paging/SqliteAdapter.h"

#include "gvzcore/Exception.h"

#include <sqlite3.h>

#include <atomic>
#include <limits>

namespace GVZCore {

namespace {

// No journal file is written, but a journal is kept in memory: without any, a batch that runs out of disk could not
// be rolled back, and might damage the records of the batches before it.
constexpr char kCreateStore[] = "PRAGMA journal_mode = MEMORY;"
                                "CREATE TABLE records (key INTEGER PRIMARY KEY, bytes BLOB);";

std::atomic<std::int64_t> nextKey{1};

/// Makes a statement ready for its next use on leaving the scope.
class Execution
{
public:
    explicit Execution(sqlite3_stmt* statement) noexcept : m_statement(statement) {}
    Execution(const Execution&) = delete;
    Execution& operator=(const Execution&) = delete;
    ~Execution() { sqlite3_reset(m_statement); }

    int step() const noexcept { return sqlite3_step(m_statement); }

private:
    sqlite3_stmt* m_statement;
};

void write(sqlite3_stmt* statement, const std::source_location& where = std::source_location::current())
{
    if (Execution(statement).step() != SQLITE_DONE)
        throw GVZIOException(u"Insertion failed", where);
}

} // namespace

void GVZSqliteAdapter::Close::operator()(sqlite3* database) const noexcept
{
    sqlite3_close(database);
}

void GVZSqliteAdapter::Close::operator()(sqlite3_stmt* statement) const noexcept
{
    sqlite3_finalize(statement);
}

GVZSqliteAdapter::GVZSqliteAdapter()
{
    sqlite3* database = nullptr;
    const int opened =
        sqlite3_open_v2("", &database, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    m_database.reset(database); // a connection that failed to open has to be closed too

    if (opened == SQLITE_OK && sqlite3_exec(database, kCreateStore, nullptr, nullptr, nullptr) == SQLITE_OK) {
        m_select = prepare("SELECT bytes FROM records WHERE key = ?");
        m_insert = prepare("INSERT OR REPLACE INTO records VALUES (?, ?)");
        m_begin = prepare("BEGIN");
        m_commit = prepare("COMMIT");
        m_rollback = prepare("ROLLBACK");
    }
    if (!m_select || !m_insert || !m_begin || !m_commit || !m_rollback)
        throw GVZIOException(u"Open database failed");
}

void GVZSqliteAdapter::load(std::int32_t key, std::vector<char>& bytes)
{
    const Execution select(m_select.get());
    sqlite3_bind_int(m_select.get(), 1, key);
    if (select.step() != SQLITE_ROW)
        throw GVZIOException(u"Move cursor failed");

    const auto* record = static_cast<const char*>(sqlite3_column_blob(m_select.get(), 0));
    bytes.assign(record, record + (record ? sqlite3_column_bytes(m_select.get(), 0) : 0));
}

std::int32_t GVZSqliteAdapter::save(const std::vector<char>& bytes, std::int32_t key)
{
    const std::int64_t used = key == kNoArchiveKey ? nextKey++ : key;
    if (used > std::numeric_limits<std::int32_t>::max() ||
        sqlite3_bind_blob64(m_insert.get(), 2, bytes.data(), bytes.size(), SQLITE_STATIC) != SQLITE_OK)
        throw GVZIOException(u"Insertion failed");

    sqlite3_bind_int64(m_insert.get(), 1, used);
    write(m_insert.get());
    return static_cast<std::int32_t>(used);
}

void GVZSqliteAdapter::begin()
{
    rollback(); // of a batch whose own rollback failed
    write(m_begin.get());
}

void GVZSqliteAdapter::commit()
{
    write(m_commit.get());
}

void GVZSqliteAdapter::rollback()
{
    // After some failures, a full disk among them, SQLite has rolled back by itself.
    if (!sqlite3_get_autocommit(m_database.get()))
        write(m_rollback.get());
}

GVZSqliteAdapter::Statement GVZSqliteAdapter::prepare(const char* sql) const noexcept
{
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v3(m_database.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
    return Statement(statement);
}

} // namespace GVZCore
