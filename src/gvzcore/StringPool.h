#pragma once

#include "gvzcore/ansi/String.h"
#include "gvzcore/win32/ThreadMutex.h"

#include <array>
#include <atomic>
#include <deque>
#include <vector>

namespace GVZCore {

/// One shared copy of each distinct text, for the whole process and any thread. A pooled string never changes or
/// moves until the library is unloaded, so it is read without a lock, and equal texts have equal addresses.
class GVZStringPool
{
public:
    static GVZStringPool& instance();

    /// The pooled copy of `text`, made if there is none. Never null.
    const GVZString* insert(const GVZString& text);
    /// The same for UTF-8, without building a string for a short text that is already pooled.
    const GVZString* insertUTF8(std::string_view utf8);
    /// The pooled empty string.
    const GVZString* empty() const noexcept { return m_empty; }

private:
    /// A pooled text in the table, with what a search compares, so that it reaches no string but the one it finds.
    struct Entry
    {
        /// The low half of the text's hash, which places it in any table that memory can hold.
        std::uint32_t hash = 0;
        /// In code units, at most UINT32_MAX.
        std::uint32_t size = 0;
        /// Null for a free entry.
        const GVZString* text = nullptr;
    };

    /// A latest result of insertUTF8(), with the start of the UTF-8 that gave it, so that a hit on a short text is
    /// checked within the entry. Written under the lock, read without it: a reader trusts what it read only if
    /// `sequence` was even, and the same before and after.
    struct Recent
    {
        static constexpr std::size_t kInlineBytes = 16;

        /// Odd while a write is under way.
        std::atomic<std::uint32_t> sequence = 0;
        /// Of the UTF-8, at most UINT32_MAX.
        std::atomic<std::uint32_t> size = 0;
        std::atomic<const GVZString*> text = nullptr;
        /// The first kInlineBytes of the UTF-8, padded with zeros: all of a short text.
        std::array<std::atomic<std::uint64_t>, kInlineBytes / sizeof(std::uint64_t)> utf8{};
    };
    /// Two texts whose hashes meet share a pair, in one line of the cache: the newer first.
    struct alignas(64) RecentPair
    {
        std::array<Recent, 2> ways;
    };
    class Probe;

    GVZStringPool();

    template <class Text>
    const GVZString* pooled(const Text& text);
    template <class Text>
    const GVZString* pooledLocked(const Text& text);
    void growTable();
    const GVZString* decodeAndInsert(const Probe& probe);

    GVZThreadMutex m_mutex;
    /// Grows at its end only, so that what it holds stays in place.
    std::deque<GVZString> m_strings;
    /// By hash with linear probing, at most half full, its size a power of two.
    static constexpr std::size_t kFirstTableSize = 1024;
    std::vector<Entry> m_table;
    const GVZString* m_empty;
    /// Documents repeat their texts, and a hit here needs no lock.
    static constexpr std::size_t kRecentPairs = 8192;
    std::array<RecentPair, kRecentPairs> m_recent{};
};

} // namespace GVZCore
