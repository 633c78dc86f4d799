#pragma once

#include "gvz/package/TypedSection.h"
#include "gvz/package/reader/DataSectionDescriptorReader.h"

namespace GVZToolkit {

/// A section of data without graphics: content definitions, fonts, images and presentations.
class GVZDataSection : public GVZTypedSection<GVZDataSectionDescriptorReader>
{
public:
    static constexpr const char16_t* kType = SectionType::kData;
    using Factory = GVZTypedSectionFactory<GVZDataSection>;

    GVZDataSection(GVZString name, GVZString title, GVZPackageReader* packageReader);

    std::unique_ptr<GVZInterface> buildInterface() override;
    void serializeXML(GVZXMLSerializer& serializer, std::uint32_t flags) override;

    const char* provideObjectID(const char* objectID) override;
    double provideOrder(double plotOrder) override;
    std::unique_ptr<GVZProperty> provideProperty(std::unique_ptr<GVZProperty> property) override;
    std::unique_ptr<GVZFontResource> provideFontResource(std::unique_ptr<GVZFontResource> resource) override;
    std::unique_ptr<GVZImageResource> provideImageResource(std::unique_ptr<GVZImageResource> resource) override;
    std::unique_ptr<GVZContentPresentationResource>
    provideContentPresentationResource(std::unique_ptr<GVZContentPresentationResource> resource) override;
};

} // namespace GVZToolkit
