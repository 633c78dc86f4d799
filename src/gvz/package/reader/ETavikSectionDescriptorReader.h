#pragma once

#include "gvz/package/reader/TypedDescriptorReader.h"

namespace GVZToolkit {

/// Reads the descriptor of a three-dimensional model, whose root is "Space".
class GVZETavikSectionDescriptorReader : public GVZFilteredDescriptorReader<GVZETavikSectionDescriptorReader>
{
public:
    enum ProviderFlag : std::uint32_t
    {
        kProvideName = 0x1,
        kProvideVersion = 0x2,
        kProvidePlotOrder = 0x4,
        kProvideProperties = 0x10,
        kProvideResources = 0x20,
        kProvideUnits = 0x40,
        kProvidePlainResources = 0x80,
        kProvideFontResources = 0x100,
        kProvideGraphicResources = 0x200,
        kProvideImageResources = 0x400,
        kProvideContentPresentationResources = 0x1000,
        kProvideAll = 0xFFFF,
    };

    explicit GVZETavikSectionDescriptorReader(GVZPackageReader* packageReader = nullptr,
                                              std::uint32_t providerFlags = kProvideAll);

    virtual const char* provideName(const char* name) { return name; }
    virtual double provideVersion(double version) { return version; }
    virtual double provideOrder(double plotOrder) { return plotOrder; }
    virtual std::unique_ptr<GVZUnits> provideUnits(std::unique_ptr<GVZUnits> units);
    virtual std::unique_ptr<GVZProperty> provideProperty(std::unique_ptr<GVZProperty> property);
    virtual std::unique_ptr<GVZResource> provideResource(std::unique_ptr<GVZResource> resource);
    virtual std::unique_ptr<GVZFontResource> provideFontResource(std::unique_ptr<GVZFontResource> resource);
    virtual std::unique_ptr<GVZGraphicResource> provideGraphicResource(std::unique_ptr<GVZGraphicResource> resource);
    virtual std::unique_ptr<GVZImageResource> provideImageResource(std::unique_ptr<GVZImageResource> resource);
    virtual std::unique_ptr<GVZContentPresentationResource>
    provideContentPresentationResource(std::unique_ptr<GVZContentPresentationResource> resource);
};

} // namespace GVZToolkit
