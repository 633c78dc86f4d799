#include "evarncore/sheet/FontQueue.h"

#include "gvzcore/ansi/String.h"
#include "renderer/Scene.h"

#include <memory>
#include <new>
#include <string>
#include <unordered_map>

namespace {

std::u16string nameOf(IZrFontResource& font)
{
    CComBSTR name;
    font.get_CanonicalName(name.put());
    return std::u16string(name.view());
}

/// Null unless the stream gives all the bytes.
std::unique_ptr<char[]> readWhole(IStream& stream, std::uint32_t size)
{
    std::unique_ptr<char[]> bytes(new (std::nothrow) char[size]);
    for (std::uint32_t held = 0, delivered = 0; bytes && held < size; held += delivered) {
        if (FAILED(stream.Read(&bytes[held], size - held, &delivered)) || delivered == 0)
            return nullptr;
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

    if (const std::unique_ptr<char[]> bytes = readWhole(*stream, size)) {
        std::uint32_t id = 0;
        scene.AddFont(MemoryFile{bytes.get(), size}, request, privilege, characterCode, canonicalName.get(),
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
