#include "gvzcore/StringPool.h"

#include "gvzcore/Functors.h"
#include "platform/windows/Unicode.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <new>
#include <optional>

namespace GVZCore {
namespace {

GVZStringPool* thePool = nullptr;

// As a static object, the pool would be destroyed before those that a host made before it loaded this library.
[[gnu::destructor]] void destroyAtUnload() noexcept
{
    delete thePool;
}

bool isSameASCII(std::string_view utf8, std::u16string_view text) noexcept
{
    return std::ranges::equal(utf8, text,
                              [](unsigned char byte, char16_t unit) { return byte < 0x80 && byte == unit; });
}

// Equal to the hash of the same text in a GVZString.
std::size_t hashOf(std::u16string_view text) noexcept
{
    return hashOfText(text);
}

std::size_t hashOf(const GVZString& text) noexcept
{
    return text.hash();
}

std::uint32_t clamped(std::size_t size) noexcept
{
    return static_cast<std::uint32_t>(std::min<std::size_t>(size, std::numeric_limits<std::uint32_t>::max()));
}

/// A string of fixed ASCII equals no wide text.
bool holds(const GVZString& pooled, std::u16string_view text)
{
    return pooled.bytes() == pooled.chars() * sizeof(char16_t) && pooled.view() == text;
}

bool holds(const GVZString& pooled, const GVZString& text) noexcept
{
    return pooled == text;
}

} // namespace

GVZStringPool& GVZStringPool::instance()
{
    static GVZStringPool& pool = *(thePool = new GVZStringPool);
    return pool;
}

GVZStringPool::GVZStringPool() : m_table(kFirstTableSize), m_empty(&at(append(std::u16string_view())))
{
    m_mutex.init();
}

template <class Text>
const GVZString* GVZStringPool::pooled(const Text& text)
{
    if (text.empty())
        return m_empty;
    const std::lock_guard lock(m_mutex);
    return pooledLocked(text);
}

template <class Text>
const GVZString* GVZStringPool::pooledLocked(const Text& text)
{
    if (2 * (std::size_t{m_count} + 1) > m_table.size())
        growTable();

    const auto hash = static_cast<std::uint32_t>(hashOf(text));
    const std::size_t mask = m_table.size() - 1;
    std::size_t i = hash & mask;
    for (; m_table[i].index != kFree; i = (i + 1) & mask) {
        if (m_table[i].hash == hash && holds(at(m_table[i].index), text))
            return &at(m_table[i].index);
    }

    const std::uint32_t index = append(text);
    m_table[i] = {.hash = hash, .index = index};
    return &at(index);
}

template <class Text>
std::uint32_t GVZStringPool::append(const Text& text)
{
    // Past this many texts a place would not fit its entry. Every text takes memory, so this is only a bound.
    if (m_count == kFree)
        throw std::bad_alloc();
    // A block that a failed text left empty is still the last one, and takes the next.
    if (m_blocks.empty() || m_blocks.back().size() == kBlockSize) {
        std::vector<GVZString> block;
        block.reserve(kBlockSize);
        m_blocks.push_back(std::move(block));
    }
    m_blocks.back().emplace_back(text); // within the room reserved, so no text moves
    return m_count++;
}

void GVZStringPool::growTable()
{
    std::vector<Entry> table(2 * m_table.size());
    const std::size_t mask = table.size() - 1;
    for (const Entry& entry : m_table) {
        if (entry.index == kFree)
            continue;
        std::size_t i = entry.hash & mask;
        while (table[i].index != kFree)
            i = (i + 1) & mask;
        table[i] = entry;
    }
    m_table = std::move(table);
}

const GVZString* GVZStringPool::insert(const GVZString& text)
{
    return pooled(text);
}

/// A text to look up in m_recent: its pair, and its first bytes as an entry holds them.
class GVZStringPool::Probe
{
public:
    explicit Probe(std::string_view utf8) noexcept : m_utf8(utf8), m_size(clamped(utf8.size()))
    {
        std::array<char, Recent::kInlineBytes> padded{};
        std::memcpy(padded.data(), utf8.data(), std::min(utf8.size(), padded.size()));
        std::memcpy(m_words.data(), padded.data(), padded.size());
        // For a short text this reads each byte once and waits on no byte before the next, and it spreads texts that
        // differ in a digit or two as well as random ones.
        constexpr std::uint64_t kSpread = 0x9e3779b97f4a7c15;
        std::uint64_t mixed =
            isInline() ? (m_words[0] * kSpread) ^ m_words[1] ^ m_size : tGVZFNV1A64HashKernel<char>{}(utf8);
        mixed ^= mixed >> 31;
        static_assert(std::has_single_bit(kRecentPairs));
        m_pair = static_cast<std::size_t>((mixed * kSpread) >> (64 - std::countr_zero(kRecentPairs)));
    }

    std::string_view utf8() const noexcept { return m_utf8; }
    std::size_t pair() const noexcept { return m_pair; }

    /// The text of the entry made from this UTF-8, if the pair has one.
    const GVZString* match(const RecentPair& pair) const noexcept
    {
        const GVZString* text = match(pair.ways[0]);
        return text ? text : match(pair.ways[1]);
    }

    /// Makes this text the newer of its pair, and the newer one before it the older.
    void remember(RecentPair& pair, const GVZString* text) const noexcept
    {
        const Recent& newer = pair.ways[0];
        write(pair.ways[1], newer.size.load(std::memory_order_relaxed), newer.text.load(std::memory_order_relaxed),
              {newer.utf8[0].load(std::memory_order_relaxed), newer.utf8[1].load(std::memory_order_relaxed)});
        write(pair.ways[0], m_size, text, m_words);
    }

private:
    using Words = std::array<std::uint64_t, Recent::kInlineBytes / sizeof(std::uint64_t)>;

    const GVZString* match(const Recent& recent) const noexcept
    {
        const std::uint32_t sequence = recent.sequence.load(std::memory_order_acquire);
        // Acquiring each field orders the second reading of the sequence after it: a field that a write has already
        // changed shows that write's odd sequence, or a later one.
        const std::uint32_t size = recent.size.load(std::memory_order_acquire);
        const GVZString* text = recent.text.load(std::memory_order_acquire);
        bool same = size == m_size;
        for (std::size_t i = 0; i < m_words.size(); ++i)
            same = same && recent.utf8[i].load(std::memory_order_acquire) == m_words[i];
        if (!same || !text || sequence % 2 != 0 || recent.sequence.load(std::memory_order_relaxed) != sequence)
            return nullptr;
        // A pooled text never changes, so a long one may be compared after the entry has moved on.
        return isInline() || isSameASCII(m_utf8, text->view()) ? text : nullptr;
    }

    static void write(Recent& recent, std::uint32_t size, const GVZString* text, const Words& words) noexcept
    {
        // Writers take turns under the lock, so only a reader can see an entry half written, and it then misses.
        const std::uint32_t sequence = recent.sequence.load(std::memory_order_relaxed);
        recent.sequence.store(sequence + 1, std::memory_order_relaxed);
        recent.size.store(size, std::memory_order_release);
        recent.text.store(text, std::memory_order_release);
        for (std::size_t i = 0; i < words.size(); ++i)
            recent.utf8[i].store(words[i], std::memory_order_release);
        recent.sequence.store(sequence + 2, std::memory_order_release);
    }

    bool isInline() const noexcept { return m_utf8.size() <= Recent::kInlineBytes; }

    std::string_view m_utf8;
    std::uint32_t m_size;
    Words m_words{};
    std::size_t m_pair = 0;
};

const GVZString* GVZStringPool::insertUTF8(std::string_view utf8)
{
    if (utf8.empty())
        return m_empty;
    const Probe probe(utf8);
    const GVZString* text = probe.match(m_recent[probe.pair()]);
    return text ? text : decodeAndInsert(probe);
}

const GVZString* GVZStringPool::decodeAndInsert(const Probe& probe)
{
    const std::string_view utf8 = probe.utf8();
    std::array<char16_t, 256> buffer;
    char16_t* end = buffer.data();
    std::optional<GVZString> longText;
    if (utf8.size() > buffer.size())
        longText.emplace(utf8);
    else
        Unicode::decodeUTF8(utf8, [&end](char16_t unit) { *end++ = unit; });
    // A character that the end cuts off gives nothing, and the empty text has its one copy outside the table.
    if (!longText && end == buffer.data())
        return m_empty;

    const std::lock_guard lock(m_mutex);
    const GVZString* text = longText ? pooledLocked(*longText) : pooledLocked(std::u16string_view(buffer.data(), end));
    probe.remember(m_recent[probe.pair()], text);
    return text;
}

} // namespace GVZCore
