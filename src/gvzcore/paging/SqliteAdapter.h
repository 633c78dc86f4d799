#pragma once

#include "gvzcore/paging/PagingAdapter.h"

#include <memory>
#include <span>

struct sqlite3;
struct sqlite3_stmt;

namespace GVZCore {

/// A store in one table of a private temporary database, which is gone when the adapter is. Records are never
/// deleted, but a new record takes the key of a discarded one where there is one, so that the table holds no more
/// records than were ever needed at once. Used by one thread at a time; every failure is a GVZIOException.
///
/// Between begin() and commit(), records are written many to a statement: the manager pages out thousands at a time,
/// and a statement of its own would cost each record more than its writing does. A failure may therefore be reported
/// by a later save(), or by commit(), and either way the batch is rolled back as a whole. load() reads a record that
/// still waits from where it waits, and writes nothing.
class GVZSqliteAdapter final : public GVZPagingAdapter
{
public:
    GVZSqliteAdapter();

    /// Throws for a key that the store does not hold.
    void load(std::int32_t key, std::vector<char>& bytes) override;
    /// A new key is the last one discarded, or else counts up from 1 across the process.
    std::int32_t save(const std::vector<char>& bytes, std::int32_t key) override;

    void begin() override;
    void commit() override;
    void rollback() override;

    void discard(std::int32_t key) noexcept override;

private:
    struct Close
    {
        void operator()(sqlite3* database) const noexcept;
        void operator()(sqlite3_stmt* statement) const noexcept;
    };
    using Statement = std::unique_ptr<sqlite3_stmt, Close>;

    /// A record saved in a batch and not yet written: its key, and where its bytes lie in m_pendingBytes.
    struct Pending
    {
        std::int64_t key;
        std::size_t offset;
        std::size_t size;
    };

    Statement prepare(const char* sql) const noexcept;
    void writePending();
    void insert(sqlite3_stmt* statement, std::span<const Pending> rows);

    std::unique_ptr<sqlite3, Close> m_database;
    Statement m_select;
    Statement m_insert;
    Statement m_insertMany;
    Statement m_begin;
    Statement m_commit;
    Statement m_rollback;

    bool m_inBatch = false;
    std::vector<Pending> m_pending;
    std::vector<char> m_pendingBytes;
    std::vector<std::int32_t> m_discarded;
};

} // namespace GVZCore
