/*
 * Keeps UTF-16 text in the object itself or in a heap buffer, and converts it from and to UTF-8.
 * Copying and appending go through assign(), which reuses the present buffer when the text fits;
 * decoding and _store() write units straight into the room that makeRoomFor() gives, and then set
 * the size. A flag marks fixed ASCII, stored as one byte to a unit: append() refuses such a
 * target, and UTF-8 output copies its bytes without encoding.
 */
#include "gvzcore/ansi/String.h"

#include "gvzcore/Memory.h"
#include "platform/windows/Unicode.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace GVZCore {
namespace {

constexpr const char16_t* kNoHeapBuffer = u"Failed to allocate new heap buffer";

int indexOrNone(std::size_t position) noexcept
{
    return position == std::u16string_view::npos ? -1 : static_cast<int>(position);
}

} // namespace

std::size_t hashOfText(std::u16string_view text) noexcept
{
    constexpr std::uint64_t kGoldenRatio = 0x9E3779B97F4A7C15;
    // Taken once per process, so equal texts hash alike throughout a run but differently in the
    // next; a hash must not be stored or relied on for a stable order.
    static const std::uint64_t seed = std::chrono::steady_clock::now().time_since_epoch().count();

    std::uint64_t hash = seed;
    for (const char16_t unit : text) {
        hash = (hash ^ unit) * kGoldenRatio;
        // Multiplying carries differences only towards the high bits. Folding those down lets the
        // low half, from which GVZStringPool takes its table places, depend on them too.
        hash ^= hash >> 32;
    }
    return static_cast<std::size_t>(hash);
}

GVZString::GVZString(const char* utf8) : GVZString(std::string_view(utf8 ? utf8 : "")) {}

/// UTF-16 never takes more units than UTF-8 takes bytes.
GVZString::GVZString(std::string_view utf8)
{
    // The room is for the worst case, one unit a byte; the true size is known only after decoding,
    // when setSize() records it.
    char16_t* end = allocating(u"Failed to allocate decoding buffer", [&] { return makeRoomFor(utf8.size()); });
    const char16_t* const start = end;
    Unicode::decodeUTF8(utf8, [&end](char16_t unit) { *end++ = unit; });
    setSize(end - start);
}

GVZString::GVZString(const char16_t* text) : GVZString(viewOf(text)) {}

GVZString::GVZString(std::u16string_view text)
{
    allocating(kNoHeapBuffer, [&] { assign(text); });
}

GVZString::GVZString(const GVZString& other) : GVZString(other.units())
{
    m_fixedASCII = other.m_fixedASCII;
}

GVZString& GVZString::operator=(const GVZString& other)
{
    if (this != &other) {
        allocating(kNoHeapBuffer, [&] { assign(other.units()); });
        m_fixedASCII = other.m_fixedASCII;
    }
    return *this;
}

GVZString& GVZString::operator=(GVZString&& other) noexcept
{
    if (this != &other) {
        destroy();
        take(other);
    }
    return *this;
}

void GVZString::destroy() noexcept
{
    release();
    m_fixedASCII = false;
    setSize(0);
}

void GVZString::append(const GVZString& other)
{
    if (m_fixedASCII)
        refuseFixedASCII();
    allocating(kNoHeapBuffer, [&] { assign(units(), other.view()); });
}

void GVZString::_store(const void* data, std::size_t bytes, bool decodeUTF8, bool fixedASCII)
{
    if (decodeUTF8 && fixedASCII)
        throw GVZInvalidArgumentException(u"Usage of these parameters cannot be combined.");

    // Built aside and moved in at the end, so a failure leaves this string as it was, and `data`
    // may point into its own buffer.
    GVZString text;
    if (decodeUTF8) {
        text = GVZString(std::string_view(static_cast<const char*>(data), bytes));
    } else if (bytes != 0) {
        // An odd count rounds up: 5 bytes take (5 + 1) / 2 = 3 units, while 4 bytes take 5 / 2 =
        // 2.
        const std::size_t size = fixedASCII ? bytes : (bytes + 1) / sizeof(char16_t);
        char16_t* units = allocating(kNoHeapBuffer, [&] { return text.makeRoomFor(size); });
        if (fixedASCII) {
            std::copy_n(static_cast<const unsigned char*>(data), bytes, units);
        } else {
            units[size - 1] = 0; // the half of a unit that an odd count leaves
            std::memcpy(units, data, bytes);
        }
        text.setSize(size);
    }
    *this = std::move(text);
    m_fixedASCII = fixedASCII && !empty();
}

void GVZString::_append(const void* data, std::size_t bytes, bool decodeUTF8)
{
    GVZString tail;
    tail._store(data, bytes, decodeUTF8);
    append(tail);
}

std::string GVZString::toUTF8() const
{
    if (m_fixedASCII)
        return getUTF8();
    return allocating(u"Failed to allocate buffer", [this] {
        std::string utf8;
        utf8.reserve(chars());
        for (std::u16string_view rest = units(); !rest.empty();)
            Unicode::encodeUTF8(Unicode::takeCodePoint(rest), [&utf8](char byte) { utf8 += byte; });
        return utf8;
    });
}

std::string GVZString::getUTF8() const
{
    std::string utf8;
    // For text that is not fixed ASCII, this first call has no buffer and only measures; the
    // second encodes. It is given size + 1 because std::string keeps a place for the terminator
    // behind its last character.
    const std::size_t size = m_fixedASCII ? bytes() : EncodeUTF8(units().data(), bytes(), nullptr, 0);
    allocating(u"Failed to allocate buffer", [&] { utf8.resize(size); });
    getUTF8(utf8.data(), size + 1);
    return utf8;
}

std::size_t GVZString::getUTF8(char* buffer, std::size_t size) const
{
    if (empty())
        return 0;
    if (!buffer || size == 0)
        throw GVZInvalidArgumentException(u"No output buffer provided");
    if (!m_fixedASCII)
        return EncodeUTF8(units().data(), bytes(), buffer, size);

    // Fixed ASCII is cut to the buffer and gets no terminator: five characters into a buffer of 3
    // write 3 bytes and return 3.
    const auto part = units().substr(0, size);
    std::ranges::transform(part, buffer, [](char16_t byte) { return static_cast<char>(byte); });
    return part.size();
}

GVZString GVZString::substring(std::size_t start, std::size_t count) const
{
    const std::u16string_view text = view();
    // A start equal to the size is refused too, so an empty string has no valid start; a count
    // that runs past the end is merely cut short.
    if (start >= text.size())
        throw GVZInvalidArgumentException(u"Invalid starting position");
    return GVZString(text.substr(start, count));
}

int GVZString::findFirst(char16_t c) const
{
    return indexOrNone(view().find(c));
}

bool GVZString::operator==(const char16_t* text) const noexcept
{
    return !m_fixedASCII && units() == viewOf(text);
}

int GVZString::Find(const char16_t* text, char16_t c, int offset, bool reverse)
{
    if (offset < 0)
        throw GVZInvalidArgumentException(u"iOffset must be greater than or equal to zero.");
    const std::u16string_view all = viewOf(text);
    const auto skipped = static_cast<std::size_t>(offset);
    if (skipped >= all.size())
        return -1;
    // In reverse, `offset` counts back from the end, yet the result still counts from the start:
    // for 'c' in "abcabc" with offset 1, the search begins at 6 - 1 - 1 = 4 and gives 2.
    return indexOrNone(reverse ? all.rfind(c, all.size() - skipped - 1) : all.find(c, skipped));
}

int GVZString::Find(const char16_t* text, const char16_t* substring) noexcept
{
    // An empty substring counts as not found, whereas the library's find() would report it at 0.
    return viewOf(substring).empty() ? -1 : indexOrNone(viewOf(text).find(substring));
}

int GVZString::FindFirst(const char16_t* text, char16_t c) noexcept
{
    return indexOrNone(viewOf(text).find(c));
}

int GVZString::FindLast(const char16_t* text, char16_t c) noexcept
{
    return indexOrNone(viewOf(text).rfind(c));
}

void GVZString::assign(std::u16string_view head, std::u16string_view tail)
{
    const std::size_t size = head.size() + tail.size();
    const std::size_t capacity = m_onHeap ? m_heap.capacity : kInlineUnits;
    if (size <= capacity) {
        char16_t* const units = m_onHeap ? m_heap.units : m_inline;
        // These must be moves, as append() passes this string's own units as the head, and also as
        // the tail when a string is appended to itself. The head then lands on itself and leaves
        // the tail's source intact.
        std::char_traits<char16_t>::move(units, head.data(), head.size());
        std::char_traits<char16_t>::move(units + head.size(), tail.data(), tail.size());
        setSize(size);
        return;
    }

    // What is appended to grows by doubling, so that appending piece by piece stays linear; a new text takes its size.
    const std::size_t grown = tail.empty() ? size : std::max(size, std::min<std::size_t>(2 * capacity, UINT32_MAX - 1));
    // The old buffer is let go only after both parts are copied, since either may lie in it. If
    // the allocation throws, nothing has changed.
    std::unique_ptr<char16_t[]> units = heapUnits(size, grown);
    std::copy_n(head.data(), head.size(), units.get());
    std::copy_n(tail.data(), tail.size(), units.get() + head.size());
    holdOnHeap(std::move(units), grown);
    setSize(size);
}

// Growing does not carry the old text over, so the caller must write the units anew and then call
// setSize().
char16_t* GVZString::makeRoomFor(std::size_t size)
{
    if (size > (m_onHeap ? m_heap.capacity : kInlineUnits))
        holdOnHeap(heapUnits(size, size), size);
    return m_onHeap ? m_heap.units : m_inline;
}

std::unique_ptr<char16_t[]> GVZString::heapUnits(std::size_t size, std::size_t capacity)
{
    // Sizes and capacities are kept in 32 bits. The doubling in assign() stops at UINT32_MAX - 1,
    // the largest size let through here.
    if (size >= UINT32_MAX)
        throw std::length_error("GVZString");
    // The extra unit is not part of the recorded capacity.
    return std::make_unique_for_overwrite<char16_t[]>(capacity + 1);
}

void GVZString::holdOnHeap(std::unique_ptr<char16_t[]> units, std::size_t capacity) noexcept
{
    // Comes first, while the members still describe the old storage. The new buffer then belongs
    // to this string, and its size is left for the caller to set.
    release();
    m_heap = {units.release(), static_cast<std::uint32_t>(capacity)};
    m_onHeap = true;
}

void GVZString::refuseFixedASCII(const std::source_location& where)
{
    throw GVZNotImplementedException(u"This method is not available for fixed ASCII strings.", where);
}

} // namespace GVZCore
