#pragma once

#include "gvzcore/ansi/String.h"
#include "gvzcore/win32/ThreadMutex.h"

#include <array>
#include <atomic>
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
    /// A pooled text in the table, with the part of its hash that a search compares, so that it seldom reaches a
    /// string but the one it finds. Eight share a line of the cache, as a large table is read at random, once a text.
    struct Entry
    {
        /// The low half of the text's hash, which places it in any table that memory can hold.
        std::uint32_t hash = 0;
        /// The text's place in the order of pooling, or kFree.
        std::uint32_t index = kFree;
    };
    static constexpr std::uint32_t kFree = UINT32_MAX;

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
    const GVZString& at(std::uint32_t index) const noexcept { return m_blocks[index / kBlockSize][index % kBlockSize]; }
    /// The place of a new pooled copy of `text`.
    template <class Text>
    std::uint32_t append(const Text& text);

    GVZThreadMutex m_mutex;
    /// The pooled texts in the order in which they came, in blocks that are filled and never grown, so that what they
    /// hold stays in place, and a place in the table leads to its text through this short list alone. The first text
    /// is the empty string, which the table does not hold.
    static constexpr std::size_t kBlockSize = 1024;
    std::vector<std::vector<GVZString>> m_blocks;
    std::uint32_t m_count = 0;
    /// By hash with linear probing, at most half full, its size a power of two.
    static constexpr std::size_t kFirstTableSize = 1024;
    std::vector<Entry> m_table;
    const GVZString* m_empty;
    /// Documents repeat their texts, and a hit here needs no lock.
    static constexpr std::size_t kRecentPairs = 8192;
    std::array<RecentPair, kRecentPairs> m_recent{};
};

} // namespace GVZCore
