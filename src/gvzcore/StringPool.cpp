#include "gvzcore/StringPool.h"

#include "gvzcore/Functors.h"
#include "platform/windows/Unicode.h"

#include <algorithm>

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

} // namespace

GVZStringPool& GVZStringPool::instance()
{
    static GVZStringPool& pool = *(thePool = new GVZStringPool);
    return pool;
}

GVZStringPool::GVZStringPool() : m_empty(&*m_strings.emplace().first)
{
    m_mutex.init();
}

template <class Text>
const GVZString* GVZStringPool::pooled(const Text& text)
{
    if (text.empty())
        return m_empty;
    const std::lock_guard lock(m_mutex);
    const auto found = m_strings.find(text);
    return &*(found != m_strings.end() ? found : m_strings.emplace(text).first);
}

const GVZString* GVZStringPool::insert(const GVZString& text)
{
    return pooled(text);
}

const GVZString* GVZStringPool::insertUTF8(std::string_view utf8)
{
    auto& recent = m_recent[tGVZFNV1A64HashKernel<char>{}(utf8) % m_recent.size()];
    const GVZString* text = recent.load(std::memory_order_acquire);
    if (!text || !isSameASCII(utf8, text->view())) {
        text = decodeAndInsert(utf8);
        recent.store(text, std::memory_order_release);
    }
    return text;
}

const GVZString* GVZStringPool::decodeAndInsert(std::string_view utf8)
{
    std::array<char16_t, 256> buffer;
    if (utf8.size() > buffer.size())
        return pooled(GVZString(utf8));
    char16_t* end = buffer.data();
    Unicode::decodeUTF8(utf8, [&end](char16_t unit) { *end++ = unit; });
    return pooled(std::u16string_view(buffer.data(), end));
}

} // namespace GVZCore
