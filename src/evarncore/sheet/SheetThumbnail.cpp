#include "evarncore/sheet/SheetThumbnail.h"

#include "evarncore/util/TempFiles.h"
#include "platform/windows/TempPath.h"
#include "renderer/SceneNotify.h"

#include <algorithm>
#include <iterator>

namespace {

bool isLetterOrDigit(char16_t c) noexcept
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
}

/// The extension comes from the drawing, so nothing of it that could lead elsewhere reaches the path. The base name is
/// new and cannot be guessed, which makes the first number the free one.
std::u16string withExtension(std::u16string base, std::u16string_view extension)
{
    std::u16string harmless;
    std::ranges::copy_if(extension, std::back_inserter(harmless), isLetterOrDigit);
    return harmless.empty() ? base : base + u"0." + harmless;
}

} // namespace

GVZString SheetThumbnail::path()
{
    const auto current = m_current.lock();
    if (current->path.empty())
        m_packaged.getTempFilePath(current->path);
    return current->path;
}

std::uint32_t SheetThumbnail::width() const
{
    const std::uint32_t given = m_current.lock()->width;
    return given != 0 ? given : m_packaged.width();
}

std::uint32_t SheetThumbnail::height() const
{
    const std::uint32_t given = m_current.lock()->height;
    return given != 0 ? given : m_packaged.height();
}

void SheetThumbnail::setResource(GVZResource* resource)
{
    // First, because whoever hears of the change asks for the new file and size at once.
    setPath({});
    setWidth(0);
    setHeight(0);
    m_packaged.discardTempFile();
    m_packaged.setThumbnail(resource);
}

HRESULT SheetThumbnail::adopt(const EVarnThumbnail& image)
{
    const std::u16string base = _wtempnam(u"thumb");
    if (base.empty())
        return E_FAIL;
    const GVZString path = withExtension(base, bstrView(image.extension));
    Current adopted{path, image.width, image.height, path};
    if (!ZrUtil::writeNewFile(path, {static_cast<const std::byte*>(image.bytes), image.size}))
        return S_FALSE;

    const auto current = m_current.lock();
    current->deleteFiles();
    *current = std::move(adopted);
    return S_OK;
}

void SheetThumbnail::deleteFiles() noexcept
{
    m_current.lock()->deleteFiles();
    m_packaged.discardTempFile();
}

void SheetThumbnail::Current::deleteFiles() noexcept
{
    ZrUtil::deleteFile(std::exchange(path, {}));
    ZrUtil::deleteFile(std::exchange(adoptedPath, {}));
}
