#pragma once

#include "gvz/package/reader/TypedDescriptorReader.h"

namespace GVZToolkit {

/// Reads the descriptor of a sheet, whose root is "Page".
class GVZEVarnSectionDescriptorReader : public GVZFilteredDescriptorReader<GVZEVarnSectionDescriptorReader>
{
public:
    enum ProviderFlag : std::uint32_t
    {
        kProvideName = 0x1,
        kProvideVersion = 0x2,
        kProvidePlotOrder = 0x4,
        kProvideColor = 0x8,
        kProvideObjectID = 0x10,
        kProvidePaper = 0x20,
        kProvideProperties = 0x40,
        kProvideResources = 0x80,
        kProvidePlainResources = 0x100,
        kProvideFontResources = 0x200,
        kProvideGraphicResources = 0x400,
        kProvideImageResources = 0x800,
        kProvideContentPresentationResources = 0x1000,
        kProvideAll = 0xFFFF,
    };

    explicit GVZEVarnSectionDescriptorReader(GVZPackageReader* packageReader = nullptr,
                                             std::uint32_t providerFlags = kProvideAll);

    virtual const char* provideName(const char* name) { return name; }
    virtual const char* provideObjectID(const char* objectID) { return objectID; }
    virtual double provideVersion(double version) { return version; }
    virtual double provideOrder(double plotOrder) { return plotOrder; }
    /// 0x00RRGGBB.
    virtual std::uint32_t provideColor(std::uint32_t color) { return color; }
    virtual std::unique_ptr<GVZPaper> providePaper(std::unique_ptr<GVZPaper> paper);
    virtual std::unique_ptr<GVZProperty> provideProperty(std::unique_ptr<GVZProperty> property);
    virtual std::unique_ptr<GVZResource> provideResource(std::unique_ptr<GVZResource> resource);
    virtual std::unique_ptr<GVZFontResource> provideFontResource(std::unique_ptr<GVZFontResource> resource);
    virtual std::unique_ptr<GVZGraphicResource> provideGraphicResource(std::unique_ptr<GVZGraphicResource> resource);
    virtual std::unique_ptr<GVZImageResource> provideImageResource(std::unique_ptr<GVZImageResource> resource);
    virtual std::unique_ptr<GVZContentPresentationResource>
    provideContentPresentationResource(std::unique_ptr<GVZContentPresentationResource> resource);
};

} // namespace GVZToolkit
