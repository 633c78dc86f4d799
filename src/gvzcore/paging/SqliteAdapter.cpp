#include "gvzcore/paging/SqliteAdapter.h"

#include "gvzcore/Exception.h"

#include <sqlite3.h>

#include <atomic>
#include <limits>
#include <new>
#include <string>

namespace GVZCore {

namespace {

// No journal file is written, but a journal is kept in memory: without any, a batch that runs out of disk could not
// be rolled back, and might damage the records of the batches before it.
constexpr char kCreateStore[] = "PRAGMA journal_mode = MEMORY;"
                                "CREATE TABLE records (key INTEGER PRIMARY KEY, bytes BLOB);";

std::atomic<std::int64_t> nextKey{1};

// Enough that the statement's own cost is shared thinly, and few enough that the batch's bytes stay small.
constexpr std::size_t kRowsPerInsert = 64;

std::string insertRows(std::size_t rows)
{
    std::string sql = "INSERT OR REPLACE INTO records VALUES (?, ?)";
    for (std::size_t row = 1; row < rows; ++row)
        sql += ", (?, ?)";
    return sql;
}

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
        ignoringFailure([&] { // a statement that cannot be made is a store that cannot be opened
            m_insert = prepare(insertRows(1).c_str());
            m_insertMany = prepare(insertRows(kRowsPerInsert).c_str());
        });
        m_begin = prepare("BEGIN");
        m_commit = prepare("COMMIT");
        m_rollback = prepare("ROLLBACK");
    }
    if (!m_select || !m_insert || !m_insertMany || !m_begin || !m_commit || !m_rollback)
        throw GVZIOException(u"Open database failed");
}

void GVZSqliteAdapter::load(std::int32_t key, std::vector<char>& bytes)
{
    // A record that the batch has saved and not yet written is read where it waits. Writing it here instead could fail,
    // and the batch, which would not hear of that, would then commit without it.
    for (auto row = m_pending.rbegin(); row != m_pending.rend(); ++row) {
        if (row->key == key) {
            const auto first = m_pendingBytes.begin() + static_cast<std::ptrdiff_t>(row->offset);
            bytes.assign(first, first + static_cast<std::ptrdiff_t>(row->size));
            return;
        }
    }

    const Execution select(m_select.get());
    sqlite3_bind_int(m_select.get(), 1, key);
    if (select.step() != SQLITE_ROW)
        throw GVZIOException(u"Move cursor failed");

    const auto* record = static_cast<const char*>(sqlite3_column_blob(m_select.get(), 0));
    bytes.assign(record, record + (record ? sqlite3_column_bytes(m_select.get(), 0) : 0));
}

std::int32_t GVZSqliteAdapter::save(const std::vector<char>& bytes, std::int32_t key)
{
    // A discarded key is taken only once its record is pending, and written where that is due: until then a failure
    // leaves it free.
    const bool reused = key == kNoArchiveKey && !m_discarded.empty();
    const std::int64_t used = reused ? m_discarded.back() : key == kNoArchiveKey ? nextKey++ : key;
    if (used > std::numeric_limits<std::int32_t>::max())
        throw GVZIOException(u"Insertion failed");

    // A record is pending whole or not at all: one without its bytes would be written with those of the next.
    const std::size_t offset = m_pendingBytes.size();
    try {
        m_pendingBytes.insert(m_pendingBytes.end(), bytes.begin(), bytes.end());
        m_pending.push_back({.key = used, .offset = offset, .size = bytes.size()});
    } catch (const std::bad_alloc&) {
        m_pendingBytes.resize(offset);
        throw GVZIOException(u"Insertion failed");
    }
    if (!m_inBatch || m_pending.size() == kRowsPerInsert)
        writePending();
    if (reused)
        m_discarded.pop_back();
    return static_cast<std::int32_t>(used);
}

void GVZSqliteAdapter::begin()
{
    rollback(); // of a batch whose own rollback failed
    write(m_begin.get());
    m_inBatch = true;
}

void GVZSqliteAdapter::commit()
{
    m_inBatch = false;
    writePending();
    write(m_commit.get());
}

void GVZSqliteAdapter::rollback()
{
    m_inBatch = false;
    m_pending.clear();
    m_pendingBytes.clear();
    // After some failures, a full disk among them, SQLite has rolled back by itself.
    if (!sqlite3_get_autocommit(m_database.get()))
        write(m_rollback.get());
}

void GVZSqliteAdapter::discard(std::int32_t key) noexcept
{
    // Without room to remember it, the key is just not reused.
    ignoringFailure([&] { m_discarded.push_back(key); });
}

void GVZSqliteAdapter::writePending()
{
    // Written or not, these records are done with: after a failure the batch is rolled back.
    struct Forget
    {
        GVZSqliteAdapter& adapter;
        ~Forget()
        {
            adapter.m_pending.clear();
            adapter.m_pendingBytes.clear();
        }
    } const forget{*this};

    std::span<const Pending> rows = m_pending;
    for (; rows.size() >= kRowsPerInsert; rows = rows.subspan(kRowsPerInsert))
        insert(m_insertMany.get(), rows.first(kRowsPerInsert));
    for (; !rows.empty(); rows = rows.subspan(1))
        insert(m_insert.get(), rows.first(1));
}

void GVZSqliteAdapter::insert(sqlite3_stmt* statement, std::span<const Pending> rows)
{
    int parameter = 1;
    for (const Pending& row : rows) {
        const char* bytes = m_pendingBytes.data() + row.offset;
        if (sqlite3_bind_int64(statement, parameter, row.key) != SQLITE_OK ||
            sqlite3_bind_blob64(statement, parameter + 1, bytes ? bytes : "", row.size, SQLITE_STATIC) != SQLITE_OK)
            throw GVZIOException(u"Insertion failed");
        parameter += 2;
    }
    write(statement);
}

GVZSqliteAdapter::Statement GVZSqliteAdapter::prepare(const char* sql) const noexcept
{
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v3(m_database.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
    return Statement(statement);
}

} // namespace GVZCore
