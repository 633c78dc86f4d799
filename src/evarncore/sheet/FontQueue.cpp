#include "evarncore/sheet/FontQueue.h"

#include "gvzcore/ansi/String.h"
#include "renderer/Scene.h"

#include <algorithm>
#include <new>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

std::u16string nameOf(IZrFontResource& font)
{
    CComBSTR name;
    font.get_CanonicalName(name.put());
    return std::u16string(name.view());
}

/// Empty unless the stream gives all `size` bytes. The size is only claimed, so the block grows with the bytes that
/// arrive.
std::vector<char> readWhole(IStream& stream, std::uint32_t size)
{
    constexpr std::size_t kFirstBlock = 64 << 10;
    std::vector<char> bytes;
    try {
        for (std::size_t held = 0; held < size;) {
            if (held == bytes.size())
                bytes.resize(std::min<std::size_t>(size, std::max(kFirstBlock, 2 * held)));
            const auto asked = static_cast<std::uint32_t>(bytes.size() - held);
            std::uint32_t delivered = 0;
            if (FAILED(readWithin(stream, &bytes[held], asked, &delivered)) || delivered == 0)
                return {};
            held += delivered;
        }
    } catch (const std::bad_alloc&) {
        return {};
    }
    return bytes;
}

void addFont(EVarnScene& scene, IZrFontResource& font)
{
    std::uint32_t request = 0;
    std::uint8_t privilege = 0;
    std::uint8_t characterCode = 0;
    CComBSTR canonicalName;
    CComBSTR logfontName;
    if (FAILED(font.get_Request(&request)) || FAILED(font.get_Privilege(&privilege)) ||
        FAILED(font.get_CharacterCode(&characterCode)) || FAILED(font.get_CanonicalName(canonicalName.put())) ||
        FAILED(font.get_LogfontName(logfontName.put())))
        return;

    const auto resource = queryInterface<IZrResource>(&font);
    CComPtr<IStream> stream;
    std::uint32_t size = 0;
    if (!resource || FAILED(resource->get_Stream(stream.put())) || !stream || FAILED(resource->get_Size(&size)) ||
        size == 0)
        return;

    if (const std::vector<char> bytes = readWhole(*stream, size); !bytes.empty()) {
        std::uint32_t id = 0;
        scene.AddFont(MemoryFile{bytes.data(), size}, request, privilege, characterCode, canonicalName.get(),
                      logfontName.get(), &font, &id, /*replace=*/false);
    }
}

} // namespace

void FontQueue::addTo(EVarnScene& scene)
{
    const std::vector<CComPtr<IZrFontResource>> fonts = std::exchange(m_fonts, {});
    std::unordered_map<std::u16string, std::size_t, GVZCore::TextHash> uses;
    for (const auto& font : fonts)
        ++uses[nameOf(*font)];
    for (const auto& font : fonts) {
        if (uses[nameOf(*font)] == 1)
            addFont(scene, *font);
    }
}
