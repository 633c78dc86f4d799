#pragma once

#include "gvzcore/paging/PagingAdapter.h"

#include <memory>

struct sqlite3;
struct sqlite3_stmt;

namespace GVZCore {

/// A store in one table of a private temporary database, which is gone when the adapter is. Records are never
/// deleted. Used by one thread at a time; every failure is a GVZIOException.
class GVZSqliteAdapter final : public GVZPagingAdapter
{
public:
    GVZSqliteAdapter();

    /// Throws for a key that the store does not hold.
    void load(std::int32_t key, std::vector<char>& bytes) override;
    /// New keys count up from 1 across the process.
    std::int32_t save(const std::vector<char>& bytes, std::int32_t key) override;

    void begin() override;
    void commit() override;
    void rollback() override;

private:
    struct Close
    {
        void operator()(sqlite3* database) const noexcept;
        void operator()(sqlite3_stmt* statement) const noexcept;
    };
    using Statement = std::unique_ptr<sqlite3_stmt, Close>;

    Statement prepare(const char* sql) const noexcept;

    std::unique_ptr<sqlite3, Close> m_database;
    Statement m_select;
    Statement m_insert;
    Statement m_begin;
    Statement m_commit;
    Statement m_rollback;
};

} // namespace GVZCore
