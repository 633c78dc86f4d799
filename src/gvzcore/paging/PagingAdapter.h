#pragma once

#include <cstdint>
#include <vector>

// The two sides of a store of byte records, to which paged objects go.
namespace GVZCore {

/// The key of an object that has never been stored.
inline constexpr std::int32_t kNoArchiveKey = 0;

class GVZInputAdapter
{
public:
    virtual ~GVZInputAdapter() = default;

    /// Replaces `bytes` by the record last stored under `key`.
    virtual void load(std::int32_t key, std::vector<char>& bytes) = 0;
};

class GVZOutputAdapter
{
public:
    virtual ~GVZOutputAdapter() = default;

    /// Stores the bytes under `key`, or under a new key for kNoArchiveKey, and returns the key used.
    virtual std::int32_t save(const std::vector<char>& bytes, std::int32_t key) = 0;

    /// What is saved in between is kept by commit(), and dropped by rollback(), which may follow a failed commit().
    virtual void begin() {}
    virtual void commit() {}
    virtual void rollback() {}

    /// The record under `key` will never be read again, so the key may be given to a later new record. Called outside
    /// a batch.
    virtual void discard(std::int32_t /*key*/) noexcept {}
};

class GVZPagingAdapter : public GVZInputAdapter, public GVZOutputAdapter
{};

} // namespace GVZCore
