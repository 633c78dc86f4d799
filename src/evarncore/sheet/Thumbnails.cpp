#include "evarncore/messages/SectionMessages.h"
#include "evarncore/sheet/ZrEVarnSectionImp.h"
#include "evarncore/util/TempFiles.h"
#include "gvz/package/Section.h"
#include "platform/windows/File.h"

namespace {

/// Answers with what `produce` gives, and with E_FAIL when that is null or 0, or when it throws.
template <class T, class Produce>
HRESULT answerIfKnown(T* out, Produce produce) noexcept
{
    if (!out)
        return E_INVALIDARG;
    *out = T();
    return failOnException([&] {
        *out = produce();
        return *out ? S_OK : E_FAIL;
    });
}

/// Takes out of a load's collection the page objects of the resources that making `replacement` the only thumbnail
/// deletes: the other thumbnails, and one that has its href. They would outlive their resources, and be found under
/// hrefs that the replacement may have.
void forgetDisplacedResources(IZrCollection* loaded, const GVZSection* section, const GVZResource* replacement)
{
    if (!loaded || !section || !replacement)
        return;
    std::vector<GVZResource*> displaced = toVector(section->findResourcesByRole(Role::kThumbnail));
    if (!section->holdsResource(*replacement) && !replacement->href().empty())
        displaced.push_back(section->findResourceByHREF(replacement->href()));
    for (const GVZResource* resource : displaced) {
        if (resource && resource != replacement)
            removeByKey(loaded, resource->href().view());
    }
}

} // namespace

HRESULT ZrEVarnSectionImp::getThumbnailFile(GVZString* path)
{
    if (!path)
        return E_INVALIDARG;
    return failOnException([&] {
        *path = m_thumbnail.path();
        return S_OK;
    });
}

HRESULT ZrEVarnSectionImp::getThumbnailStream(GVZInputStream** stream)
{
    return answerIfKnown(stream, [&] { return m_thumbnail.openStream().release(); });
}

HRESULT ZrEVarnSectionImp::getThumbnailWidth(std::uint32_t* width)
{
    return answerIfKnown(width, [&] { return m_thumbnail.width(); });
}

HRESULT ZrEVarnSectionImp::getThumbnailHeight(std::uint32_t* height)
{
    return answerIfKnown(height, [&] { return m_thumbnail.height(); });
}

bool ZrEVarnSectionImp::setThumbnail(GVZResource* resource)
{
    try {
        forgetDisplacedResources(m_resourceCollection.copy().get(), getToolkitSection(), resource);
        m_thumbnail.setResource(resource);
        return true;
    } catch (const GVZException&) {
        return false;
    }
}

HRESULT ZrEVarnSectionImp::setThumbnailFile(const GVZString* path)
{
    if (!path || path->empty())
        return E_INVALIDARG;
    return guarded([&] {
        m_thumbnail.setPath(*path);
        dispatch(ThumbnailChangedMessage(this));
        return S_OK;
    });
}

HRESULT ZrEVarnSectionImp::setThumbnailWidth(std::int32_t width)
{
    if (width < 1)
        return E_INVALIDARG;
    m_thumbnail.setWidth(width);
    return S_OK;
}

HRESULT ZrEVarnSectionImp::setThumbnailHeight(std::int32_t height)
{
    if (height < 1)
        return E_INVALIDARG;
    m_thumbnail.setHeight(height);
    return S_OK;
}

HRESULT ZrEVarnSectionImp::extractResourceToTempFile(const GVZString* href, GVZString* path)
{
    if (!href || !path)
        return E_INVALIDARG;
    return failOnException([&] {
        std::u16string name(MAX_PATH, u'\0');
        GVZResource* resource = _boundSection().findResourceByHREF(*href);
        if (!resource || !ZrUtil::writeStreamToTempFile(resource->getInputStream().get(), name.data()))
            return E_FAIL;
        // Taking the name needs memory, and a file that nobody knows of must not stay behind.
        try {
            *path = GVZString(name.c_str());
        } catch (...) {
            ZrUtil::deleteFile(name.c_str());
            throw;
        }
        return S_OK;
    });
}
