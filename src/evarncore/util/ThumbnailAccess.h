#pragma once

#include "evarncore/Internal.h"
#include "gvzcore/io/TempFile.h"

namespace GVZToolkit {
class GVZGraphicResource;
class GVZResource;
} // namespace GVZToolkit

namespace GVZApplicationFramework {
class GVZAppSection;
}

namespace ZrUtil {

/// The thumbnail that a section has in its package. For the host's thread; failures of the core library pass through.
class ThumbnailAccess
{
public:
    /// Borrows the section, which need not be bound yet.
    explicit ThumbnailAccess(GVZAppSection& section) noexcept : m_section(section) {}
    virtual ~ThumbnailAccess() = default;

    /// The first resource of the role "thumbnail", if that is a graphic.
    GVZGraphicResource* findThumbnailResource() const;
    /// Null without a thumbnail.
    std::unique_ptr<GVZInputStream> openStream() const;
    /// From the resource's extents; 0 without a thumbnail.
    std::uint32_t width() const;
    std::uint32_t height() const;

    /// Copies the thumbnail to a temporary file, once, and returns its path in `path`; empty without a thumbnail.
    GVZString& getTempFilePath(GVZString& path);
    /// Deletes that copy; the next request makes a new one.
    void discardTempFile() noexcept { m_tempFile.reset(); }

    /// Makes `resource` the toolkit section's own and only thumbnail, and sends ThumbnailChangedMessage. Does nothing
    /// for null, or without a toolkit section. When deleting the old thumbnails deletes `resource` too, the section is
    /// left without one.
    void setThumbnail(GVZResource* resource);

private:
    std::unique_ptr<GVZTempFile> m_tempFile;
    GVZAppSection& m_section;
};

} // namespace ZrUtil
