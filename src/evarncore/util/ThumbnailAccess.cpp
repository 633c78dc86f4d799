#include "evarncore/util/ThumbnailAccess.h"

#include "evarncore/ZrSection.h"
#include "evarncore/messages/SectionMessages.h"
#include "evarncore/util/TempFiles.h"
#include "gvz/package/GraphicResource.h"
#include "gvz/package/Section.h"
#include "gvzapp/Section.h"
#include "gvzcore/Owner.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ZrUtil {
namespace {

std::int64_t wholePixels(double coordinate) noexcept
{
    using Limits = std::numeric_limits<std::int32_t>;
    if (std::isnan(coordinate))
        return 0;
    return static_cast<std::int64_t>(std::clamp<double>(coordinate, Limits::min(), Limits::max()));
}

std::uint32_t pixelsBetween(double from, double to) noexcept
{
    return static_cast<std::uint32_t>(std::abs(wholePixels(from) - wholePixels(to)));
}

/// Learns whether a resource is deleted while it lives.
class DeletionWatch final : public GVZOwner
{
public:
    explicit DeletionWatch(GVZResource& resource) : m_resource(&resource) { resource.addOwner(*this); }
    DeletionWatch(const DeletionWatch&) = delete;
    DeletionWatch& operator=(const DeletionWatch&) = delete;
    ~DeletionWatch() override
    {
        if (m_resource)
            m_resource->removeOwner(*this);
    }

    bool deleted() const noexcept { return !m_resource; }
    void notifyOwnableDeletion(IGVZOwnable&) override { m_resource = nullptr; }

private:
    GVZResource* m_resource;
};

} // namespace

GVZGraphicResource* ThumbnailAccess::findThumbnailResource() const
{
    const GVZSection* section = m_section.getToolkitSection();
    if (!section)
        return nullptr;
    const auto thumbnails = section->findResourcesByRole(Role::kThumbnail);
    return thumbnails->valid() ? dynamic_cast<GVZGraphicResource*>(thumbnails->get()) : nullptr;
}

std::unique_ptr<GVZInputStream> ThumbnailAccess::openStream() const
{
    GVZGraphicResource* thumbnail = findThumbnailResource();
    return thumbnail ? thumbnail->getInputStream() : nullptr;
}

std::uint32_t ThumbnailAccess::width() const
{
    const GVZGraphicResource* thumbnail = findThumbnailResource();
    return thumbnail ? pixelsBetween(thumbnail->extents()[0], thumbnail->extents()[2]) : 0;
}

std::uint32_t ThumbnailAccess::height() const
{
    const GVZGraphicResource* thumbnail = findThumbnailResource();
    return thumbnail ? pixelsBetween(thumbnail->extents()[1], thumbnail->extents()[3]) : 0;
}

GVZString& ThumbnailAccess::getTempFilePath(GVZString& path)
{
    if (!m_tempFile)
        m_tempFile = copyStreamToTempFile(openStream().get(), "thumb", /*deleteOnDestroy=*/true);
    return path = m_tempFile ? m_tempFile->file().name() : GVZString();
}

void ThumbnailAccess::setThumbnail(GVZResource* resource)
{
    GVZSection* section = m_section.getToolkitSection();
    if (!resource || !section)
        return;

    discardTempFile();
    const DeletionWatch replacement(*resource);
    for (GVZResource* thumbnail : toVector(section->findResourcesByRole(Role::kThumbnail))) {
        // Deleting one may delete others, which have left the section by then: the new one among them.
        if (thumbnail != resource && section->holdsResource(*thumbnail))
            section->_detachResource(thumbnail, /*deleteIfOwned=*/true);
    }
    if (!replacement.deleted() && !section->holdsResource(*resource))
        section->addResource(resource, /*own=*/true);

    if (auto* shown = dynamic_cast<ZrSection*>(&m_section))
        m_section.dispatch(ThumbnailChangedMessage(shown));
}

} // namespace ZrUtil
