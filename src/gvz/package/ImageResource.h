/*
 * Declares an image resource as a graphic resource with five more values, which parsing or the
 * setters fill and serializeXML writes out. The setters store what they are given without a check.
 */
#pragma once

#include "gvz/package/GraphicResource.h"

namespace GVZToolkit {

/// A graphic resource of raster data.
class GVZImageResource : public GVZGraphicResource
{
public:
    using GVZGraphicResource::GVZGraphicResource;

    void parseAttributeList(const char** list) override;
    void serializeXML(GVZXMLSerializer& serializer, std::uint32_t flags) override;

    bool scanned() const noexcept { return m_scanned; }
    bool invertColors() const noexcept { return m_invertColors; }
    /// Bits to a pixel; 0 when it is not known.
    std::uint8_t colorDepth() const noexcept { return m_colorDepth; }
    std::int32_t scannedResolution() const noexcept { return m_scannedResolution; }
    const Rectangle& originalExtents() const noexcept { return m_originalExtents; }

    void setScanned(bool scanned) noexcept { m_scanned = scanned; }
    void setInvertColors(bool invert) noexcept { m_invertColors = invert; }
    void setColorDepth(std::uint8_t depth) noexcept { m_colorDepth = depth; }
    void setScannedResolution(std::int32_t resolution) noexcept { m_scannedResolution = resolution; }
    void setOriginalExtents(const Rectangle& extents) noexcept { m_originalExtents = extents; }

private:
    bool m_scanned = false;
    bool m_invertColors = false;
    // One byte wide, so a depth is at most 255; at 0 the attribute is not written.
    std::uint8_t m_colorDepth = 0;
    // Written only when it is above zero, so 300 appears in the XML while 0 or a negative value
    // leaves the attribute out.
    std::int32_t m_scannedResolution = 0;
    Rectangle m_originalExtents{};
};

} // namespace GVZToolkit
