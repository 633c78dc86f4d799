#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <source_location>
#include <string>
#include <string_view>

namespace GVZCore {

/// A hash of wide text that differs from one process to the next. Hash tables of the texts of documents use it, as a
/// document could otherwise choose many texts with one hash and make each insertion read all of them.
std::size_t hashOfText(std::u16string_view text) noexcept;

/// The text type of the toolkits: UTF-16 code units, built from wide text or from UTF-8. A plain value, so any number
/// of threads may read one that nobody changes. Null pointers count as empty text throughout.
///
/// A string made by _store() with `fixedASCII` holds 8-bit text as it came. It equals no wide string, and what needs
/// wide characters refuses it with GVZNotImplementedException.
///
/// Texts of up to kInlineUnits code units, which most ids, names and values are, live within the string itself; longer
/// ones on the heap. A text has at most UINT32_MAX - 1 units.
class GVZString
{
public:
    static constexpr std::size_t kAll = static_cast<std::size_t>(-1);

    static constexpr std::size_t kInlineUnits = 15;

    /// Written out, so that a const string needs no initializer with any compiler.
    GVZString() noexcept {}
    GVZString(const char* utf8);
    explicit GVZString(std::string_view utf8);
    GVZString(const char16_t* text);
    GVZString(std::u16string_view text);
    GVZString(const std::u16string& text) : GVZString(std::u16string_view(text)) {}
    GVZString(const GVZString& other);
    /// Leaves `other` empty.
    GVZString(GVZString&& other) noexcept { take(other); }
    GVZString& operator=(const GVZString& other);
    GVZString& operator=(GVZString&& other) noexcept;
    ~GVZString() { release(); }

    /// Empties the string and frees its storage.
    void destroy() noexcept;
    void append(const GVZString& other);
    /// Replaces the value by `bytes` bytes of wide text, of UTF-8, or of 8-bit text that is kept as it is.
    void _store(const void* data, std::size_t bytes, bool decodeUTF8, bool fixedASCII = false);
    /// Appends `bytes` bytes of wide text or of UTF-8.
    void _append(const void* data, std::size_t bytes, bool decodeUTF8);

    bool empty() const noexcept { return m_size == 0; }
    std::size_t chars() const noexcept { return m_size; }
    std::size_t bytes() const noexcept { return m_size * (m_fixedASCII ? 1 : sizeof(char16_t)); }

    /// The wide text, valid until the string is changed or moved. It is followed by a terminator, also when empty.
    std::u16string_view view() const
    {
        if (m_fixedASCII)
            refuseFixedASCII();
        return units();
    }
    /// The terminated wide text, or null for an empty string.
    explicit operator const char16_t*() const { return empty() ? nullptr : view().data(); }

    /// Standard UTF-8, for file names and for people.
    std::string toUTF8() const;
    /// UTF-8 as EncodeUTF8() writes it, with six bytes for a surrogate pair. The keys of stored files derive from it.
    std::string getUTF8() const;
    /// The same into a buffer, terminated; returns the bytes written. An empty string leaves the buffer untouched.
    std::size_t getUTF8(char* buffer, std::size_t size) const;

    /// Throws GVZInvalidArgumentException unless `start` lies inside the string.
    GVZString substring(std::size_t start, std::size_t count = kAll) const;
    /// The index of the first `c`, or -1.
    int findFirst(char16_t c) const;

    bool operator==(const GVZString& other) const noexcept
    {
        return m_fixedASCII == other.m_fixedASCII && units() == other.units();
    }
    bool operator==(std::u16string_view text) const noexcept { return !m_fixedASCII && units() == text; }
    bool operator==(const std::u16string& text) const noexcept { return !m_fixedASCII && units() == text; }
    bool operator==(const char16_t* text) const noexcept;
    /// Orders by code unit.
    bool operator<(const GVZString& other) const
    {
        return !other.empty() && (empty() || (!m_fixedASCII && sortsBefore(units(), other.view())));
    }
    friend GVZString operator+(GVZString left, const GVZString& right)
    {
        left.append(right);
        return left;
    }
    std::size_t hash() const noexcept { return hashOfText(units()); }

    // Codecs on raw buffers. Sizes and results are in bytes, and results exclude the terminator. Without an output
    // buffer an encoder only measures; a buffer that is too small is a GVZOverflowException.

    /// Stops at a zero character, and encodes each half of a surrogate pair by itself.
    static std::size_t EncodeUTF8(const char16_t* text, std::size_t bytes, char* out, std::size_t outBytes);
    /// Takes a pair in the four-byte and in the six-byte form. Does not validate; a sequence cut off by the end of the
    /// input is dropped.
    static std::size_t DecodeUTF8(const char* text, std::size_t bytes, char16_t* out, std::size_t outBytes);
    /// The non-standard alphabet has "_" for "/" and no padding. Writes no terminator.
    static std::size_t EncodeBase64(const void* data, std::size_t bytes, char* out, std::size_t outBytes,
                                    bool standard);
    /// Escapes markup characters, and writes everything outside printable ASCII as a numeric reference. Wide text ends
    /// at its first zero or after `bytes`, whichever comes first; a zero in 8-bit text is dropped.
    static std::size_t EncodeXML(const char16_t* text, std::size_t bytes, char16_t* out, std::size_t outBytes);
    static std::size_t EncodeXML(const char* text, std::size_t bytes, char* out, std::size_t outBytes);

    /// Reads a number whatever the locale and the thread's rounding mode: the first character that is no digit and no
    /// exponent mark serves as the decimal separator. Text without digits gives 0; any number that "%.17g" wrote is
    /// read back exactly.
    static double StringToDouble(std::string_view text) noexcept;
    static double StringToDouble(std::u16string_view text) noexcept;
    static double StringToDouble(const char* text) noexcept;
    static double StringToDouble(const char16_t* text) noexcept;
    /// Reads blanks, a sign and decimal digits up to the first other character. No digits give 0; a number beyond 32
    /// bits is clamped.
    static int StringToInt(std::string_view text) noexcept;
    /// Reads as StringToInt() does, the unsigned 32-bit numbers too, and gives the bits: "-1" and "4294967295" are
    /// both 0xFFFFFFFF. A number beyond both ranges is clamped to the nearer end of them.
    static std::uint32_t StringToBits32(std::string_view text) noexcept;
    /// Turns any visible character between two digits into ".", in place; returns `text`.
    static char16_t* RepairDecimalSeparators(char16_t* text) noexcept;

    // Searches give an index, or -1. In reverse, `offset` counts from the end.
    static int Find(const char16_t* text, char16_t c, int offset = 0, bool reverse = false);
    static int Find(const char16_t* text, const char16_t* substring) noexcept;
    static int FindFirst(const char16_t* text, char16_t c) noexcept;
    static int FindLast(const char16_t* text, char16_t c) noexcept;

private:
    /// Whether `left` comes before `right` by code unit. The shared start, which keys such as the paths of one folder
    /// mostly have, is passed four units at a time, where comparing unit by unit would take most of a search.
    static bool sortsBefore(std::u16string_view left, std::u16string_view right) noexcept
    {
        const std::size_t shared = std::min(left.size(), right.size());
        std::size_t at = 0;
        for (std::uint64_t leftUnits = 0, rightUnits = 0; at + 4 <= shared; at += 4) {
            std::memcpy(&leftUnits, left.data() + at, sizeof leftUnits);
            std::memcpy(&rightUnits, right.data() + at, sizeof rightUnits);
            if (leftUnits != rightUnits)
                break;
        }
        for (; at < shared; ++at) {
            if (left[at] != right[at])
                return left[at] < right[at];
        }
        return left.size() < right.size();
    }

    [[noreturn]] static void refuseFixedASCII(const std::source_location& where = std::source_location::current());

    /// The text as it is held: one byte to a code unit in the fixed ASCII form.
    std::u16string_view units() const noexcept { return {m_onHeap ? m_heap.units : m_inline, m_size}; }
    /// Makes the text `head` followed by `tail`, either of which may lie within this string. Throws std::bad_alloc or
    /// std::length_error, and then leaves the string as it was.
    void assign(std::u16string_view head, std::u16string_view tail = {});
    /// Room for `size` units and the terminator, for a new text of that size, which the caller writes.
    char16_t* makeRoomFor(std::size_t size);
    /// A block for `capacity` units and the terminator, where a text of `size` units will stand.
    static std::unique_ptr<char16_t[]> heapUnits(std::size_t size, std::size_t capacity);
    /// Frees the units held so far, and holds `units` instead.
    void holdOnHeap(std::unique_ptr<char16_t[]> units, std::size_t capacity) noexcept;
    void setSize(std::size_t size) noexcept
    {
        m_size = static_cast<std::uint32_t>(size);
        (m_onHeap ? m_heap.units : m_inline)[size] = u'\0';
    }
    /// Moves what `other` holds into this string, which holds nothing on the heap, and leaves `other` empty.
    void take(GVZString& other) noexcept
    {
        m_onHeap = other.m_onHeap;
        m_fixedASCII = other.m_fixedASCII;
        if (m_onHeap)
            m_heap = other.m_heap;
        else
            std::copy_n(other.m_inline, other.m_size + 1, m_inline);
        m_size = other.m_size;
        other.m_onHeap = false;
        other.m_fixedASCII = false;
        other.setSize(0);
    }
    /// Frees the heap's units, if any; the string must then be given units before it is read.
    void release() noexcept
    {
        if (m_onHeap) {
            m_onHeap = false;
            delete[] m_heap.units;
        }
    }

    struct Heap
    {
        char16_t* units;
        /// In units, without the terminator.
        std::uint32_t capacity;
    };
    union {
        char16_t m_inline[kInlineUnits + 1] = {};
        Heap m_heap;
    };
    std::uint32_t m_size = 0;
    bool m_onHeap = false;
    bool m_fixedASCII = false;
};

/// Hashes a string and its wide text alike, so that a table of strings finds a view without copying it. Not noexcept,
/// so that a standard table may keep each key's hash, as std::hash<GVZString> lets it.
struct TextHash
{
    using is_transparent = void;
    std::size_t operator()(std::u16string_view text) const { return hashOfText(text); }
    std::size_t operator()(const std::u16string& text) const { return hashOfText(text); }
    std::size_t operator()(const GVZString& text) const { return text.hash(); }
};

/// A view of terminated wide text in which null is the empty text.
constexpr std::u16string_view viewOf(const char16_t* text) noexcept
{
    return text ? text : u"";
}

} // namespace GVZCore

/// Not noexcept, although it never throws: hashing a text reads all of it, and a standard library may then keep each
/// key's hash beside it in a hash table, rather than hash the keys again at every rehash and every step along a bucket.
template <>
struct std::hash<GVZCore::GVZString>
{
    std::size_t operator()(const GVZCore::GVZString& text) const { return text.hash(); }
};
