#pragma once

#include "gvz/package/reader/TypedDescriptorReader.h"

namespace GVZToolkit {

/// Reads the descriptor of a signature section, whose root is "Section".
class GVZSignatureSectionDescriptorReader : public GVZFilteredDescriptorReader<GVZSignatureSectionDescriptorReader>
{
public:
    enum ProviderFlag : std::uint32_t
    {
        kProvideName = 0x1,
        kProvideVersion = 0x2,
        kProvideObjectID = 0x4,
        kProvideProperties = 0x10,
        kProvideResources = 0x20,
        kProvidePlainResources = 0x40,
        kProvideSignatureResources = 0x80,
        kProvideAll = 0xFF,
    };

    explicit GVZSignatureSectionDescriptorReader(GVZPackageReader* packageReader = nullptr,
                                                 std::uint32_t providerFlags = kProvideAll);

    virtual const char* provideName(const char* name) { return name; }
    virtual const char* provideObjectID(const char* objectID) { return objectID; }
    virtual double provideVersion(double version) { return version; }
    virtual std::unique_ptr<GVZProperty> provideProperty(std::unique_ptr<GVZProperty> property);
    virtual std::unique_ptr<GVZResource> provideResource(std::unique_ptr<GVZResource> resource);
    virtual std::unique_ptr<GVZSignatureResource>
    provideSignatureResource(std::unique_ptr<GVZSignatureResource> resource);
};

} // namespace GVZToolkit
