#pragma once

#include "gvz/package/reader/TypedDescriptorReader.h"

#include <vector>

namespace GVZToolkit {

/// Reads the descriptor of a global section, whose root is "Global".
class GVZGlobalSectionDescriptorReader : public GVZFilteredDescriptorReader<GVZGlobalSectionDescriptorReader>
{
public:
    enum ProviderFlag : std::uint32_t
    {
        kProvideName = 0x1,
        kProvideVersion = 0x2,
        kProvideProperties = 0x10,
        kProvideResources = 0x20,
        kProvideBookmarks = 0x40,
        kProvidePlainResources = 0x80,
        kProvideFontResources = 0x100,
        kProvideGraphicResources = 0x200,
        kProvideImageResources = 0x400,
        kProvideAll = 0xFFF,
    };

    explicit GVZGlobalSectionDescriptorReader(GVZPackageReader* packageReader = nullptr,
                                              std::uint32_t providerFlags = kProvideAll);
    ~GVZGlobalSectionDescriptorReader() override;

    void notifyStartElement(const char* name, const char** attributes) override;
    void notifyEndElement(const char* name) override;
    void notifyStartDocument() override;

    virtual const char* provideName(const char* name) { return name; }
    virtual double provideVersion(double version) { return version; }
    virtual std::unique_ptr<GVZProperty> provideProperty(std::unique_ptr<GVZProperty> property);
    virtual std::unique_ptr<GVZResource> provideResource(std::unique_ptr<GVZResource> resource);
    virtual std::unique_ptr<GVZFontResource> provideFontResource(std::unique_ptr<GVZFontResource> resource);
    virtual std::unique_ptr<GVZGraphicResource> provideGraphicResource(std::unique_ptr<GVZGraphicResource> resource);
    virtual std::unique_ptr<GVZImageResource> provideImageResource(std::unique_ptr<GVZImageResource> resource);
    /// The root of a whole tree.
    virtual std::unique_ptr<GVZBookmark> provideBookmark(std::unique_ptr<GVZBookmark> bookmark);

private:
    std::unique_ptr<GVZBookmark> m_rootBookmark;
    std::vector<GVZBookmark*> m_openBookmarks; // entry n is open at depth n + 1
};

} // namespace GVZToolkit
