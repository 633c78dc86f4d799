/*
 * Sets up the signature section and writes its descriptor, leaving the manifest entry and the body
 * of the descriptor to GVZSection.
 */
#include "gvz/package/SignatureSection.h"

#include "gvz/package/Interface.h"
#include "gvz/package/Property.h"
#include "gvz/package/SignatureResource.h"
#include "gvzcore/xml/XMLSerializer.h"

namespace GVZToolkit {

GVZSignatureSection::GVZSignatureSection(GVZString name, GVZString title, GVZPackageReader* packageReader)
    : GVZTypedSection(kType, std::move(name), std::move(title), packageReader)
{
    // Holds until provideVersion() replaces it with the version that a descriptor declares.
    m_version = 1;
    GVZSection::applyBehavior({.bOption = false});
}

std::unique_ptr<GVZInterface> GVZSignatureSection::buildInterface()
{
    return allocate<GVZInterface>(u"Failed to allocate interface", GVZInterface::kSignatures);
}

void GVZSignatureSection::serializeXML(GVZXMLSerializer& serializer, std::uint32_t flags)
{
    if (!(flags & Serialize::kDescriptor))
        return GVZSection::serializeXML(serializer, flags);

    // Returns the flags with kSignatures as the only namespace bit, so 0x401 becomes 0x410 and the
    // children written below take that prefix. The root element stays open for the two attributes,
    // which must precede any child.
    flags = startDescriptor(serializer, flags, u"Section", Serialize::kSignatures);
    serializer.addAttribute(u"objectId", objectID());
    serializer.addAttribute(u"name", title());
    GVZSection::serializeXML(serializer, flags);
    serializer.endElement();
}

const char* GVZSignatureSection::provideObjectID(const char* objectID)
{
    m_objectID = objectID;
    return objectID;
}

std::unique_ptr<GVZSignatureResource>
GVZSignatureSection::provideSignatureResource(std::unique_ptr<GVZSignatureResource> resource)
{
    return keepResource(std::move(resource));
}

} // namespace GVZToolkit
