#pragma once

#include "evarncore/util/Guarded.h"
#include "evarncore/util/ThumbnailAccess.h"

struct EVarnThumbnail;

/// The thumbnail of a sheet: the file and size that the host or the drawing gave it, or else those of the package's
/// thumbnail. adopt() may be called on any thread, the rest on the host's.
class SheetThumbnail
{
public:
    explicit SheetThumbnail(GVZAppSection& section) noexcept : m_packaged(section) {}

    /// Empty when there is no thumbnail.
    GVZString path();
    /// 0 when not known.
    std::uint32_t width() const;
    std::uint32_t height() const;
    /// Null when the package has no thumbnail.
    std::unique_ptr<GVZInputStream> openStream() const { return m_packaged.openStream(); }

    void setPath(GVZString path) { m_current.lock()->path = std::move(path); }
    void setWidth(std::uint32_t width) { m_current.lock()->width = width; }
    void setHeight(std::uint32_t height) { m_current.lock()->height = height; }
    /// Replaces the package's thumbnail, and goes back to its file and size.
    void setResource(GVZResource* resource);

    /// Writes the image to a temporary file, which takes the place of the current one. S_FALSE, and nothing changes,
    /// when it cannot be written; E_FAIL when there is no name for it.
    HRESULT adopt(const EVarnThumbnail& image);

    /// Deletes the current file and every one that was made here.
    void deleteFiles() noexcept;

private:
    struct Current
    {
        GVZString path;
        std::uint32_t width = 0;
        std::uint32_t height = 0;
        /// The file that adopt() wrote last. It is still ours to delete after the host has named another.
        GVZString adoptedPath;

        void deleteFiles() noexcept;
    };

    Guarded<Current> m_current;
    ZrUtil::ThumbnailAccess m_packaged;
};
