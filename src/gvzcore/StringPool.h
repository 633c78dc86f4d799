#pragma once

#include "gvzcore/ansi/String.h"
#include "gvzcore/win32/ThreadMutex.h"

#include <array>
#include <atomic>
#include <unordered_set>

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
    struct Hash
    {
        using is_transparent = void;
        std::size_t operator()(const GVZString& text) const { return text.hash(); }
        std::size_t operator()(std::u16string_view text) const { return std::hash<std::u16string_view>{}(text); }
    };
    struct Equal
    {
        using is_transparent = void;
        bool operator()(const GVZString& a, const GVZString& b) const { return a == b; }
        bool operator()(std::u16string_view a, const GVZString& b) const { return b == a; }
    };

    GVZStringPool();

    template <class Text>
    const GVZString* pooled(const Text& text);
    const GVZString* decodeAndInsert(std::string_view utf8);

    GVZThreadMutex m_mutex;
    std::unordered_set<GVZString, Hash, Equal> m_strings;
    const GVZString* m_empty;
    /// The latest result of insertUTF8() for each hash. Documents repeat their texts, and a hit needs no lock.
    std::array<std::atomic<const GVZString*>, 16384> m_recent{};
};

} // namespace GVZCore
