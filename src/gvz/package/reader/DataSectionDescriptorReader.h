#pragma once

#include "gvz/package/reader/TypedDescriptorReader.h"

namespace GVZToolkit {

/// Reads the descriptor of a data section, whose root is "Section".
class GVZDataSectionDescriptorReader : public GVZFilteredDescriptorReader<GVZDataSectionDescriptorReader>
{
public:
    enum ProviderFlag : std::uint32_t
    {
        kProvideName = 0x1,
        kProvideVersion = 0x2,
        kProvidePlotOrder = 0x4,
        kProvideObjectID = 0x8,
        kProvideProperties = 0x10,
        kProvideResources = 0x20,
        kProvidePlainResources = 0x40,
        kProvideFontResources = 0x80,
        kProvideImageResources = 0x100,
        kProvideContentPresentationResources = 0x200,
        kProvideAll = 0xFFF,
    };

    explicit GVZDataSectionDescriptorReader(GVZPackageReader* packageReader = nullptr,
                                            std::uint32_t providerFlags = kProvideAll);

    virtual const char* provideName(const char* name) { return name; }
    virtual const char* provideObjectID(const char* objectID) { return objectID; }
    virtual double provideVersion(double version) { return version; }
    virtual double provideOrder(double plotOrder) { return plotOrder; }
    virtual std::unique_ptr<GVZProperty> provideProperty(std::unique_ptr<GVZProperty> property);
    virtual std::unique_ptr<GVZResource> provideResource(std::unique_ptr<GVZResource> resource);
    virtual std::unique_ptr<GVZFontResource> provideFontResource(std::unique_ptr<GVZFontResource> resource);
    virtual std::unique_ptr<GVZImageResource> provideImageResource(std::unique_ptr<GVZImageResource> resource);
    virtual std::unique_ptr<GVZContentPresentationResource>
    provideContentPresentationResource(std::unique_ptr<GVZContentPresentationResource> resource);
};

} // namespace GVZToolkit
