/*
 * Joins GVZSection to the signature descriptor reader, so that a section reading its descriptor
 * receives the object id and the signature resources through its own overrides.
 */
#pragma once

#include "gvz/package/TypedSection.h"
#include "gvz/package/reader/SignatureSectionDescriptorReader.h"

namespace GVZToolkit {

/// The section that holds a package's signature resources.
class GVZSignatureSection : public GVZTypedSection<GVZSignatureSectionDescriptorReader>
{
public:
    // The constructor and the factory both take the type from here, which keeps them in agreement.
    static constexpr const char16_t* kType = SectionType::kSignatures;
    using Factory = GVZTypedSectionFactory<GVZSignatureSection>;

    GVZSignatureSection(GVZString name, GVZString title, GVZPackageReader* packageReader);

    std::unique_ptr<GVZInterface> buildInterface() override;
    void serializeXML(GVZXMLSerializer& serializer, std::uint32_t flags) override;

    const char* provideObjectID(const char* objectID) override;
    std::unique_ptr<GVZSignatureResource>
    provideSignatureResource(std::unique_ptr<GVZSignatureResource> resource) override;
};

} // namespace GVZToolkit
