#include "gvz/presentation/ContentPresentationResource.h"

#include "gvzcore/io/BufferOutputStream.h"
#include "gvzcore/xml/XMLSerializer.h"

namespace GVZToolkit {

std::unique_ptr<GVZInputStream> GVZContentPresentationResource::getInputStream(bool cache)
{
    if (auto entry = GVZResource::getInputStream(cache); presentationCount() == 0 || (m_serialized && entry))
        return entry;

    GVZBufferOutputStream text;
    GVZUUID identifiers;
    GVZXMLSerializer serializer(identifiers);
    allocating(u"Failed to allocate serializer", [&] { serializer.attach(text); });
    serializeXML(serializer, Serialize::kContentPresentation);
    serializer.detach();

    // The stream owns its copy, so that it stays readable when a later call writes the document again.
    auto stream = allocate<GVZBufferInputStream>(u"Failed to allocate stream", text.buffer());
    m_serialized = true;
    return stream;
}

void GVZContentPresentationResource::serializeXML(GVZXMLSerializer& serializer, std::uint32_t flags)
{
    if (flags & Serialize::kContentPresentation) {
        documentSerializer().serializeXML(serializer, flags);
    } else if (flags & Serialize::kDescriptor) {
        const bool ownTags = !(flags & Serialize::kElementOpen);
        if (ownTags)
            serializer.startElement(u"ContentPresentationResource", namespaceXML(flags));
        // This writes nothing: the reference nodes report their contents, which the attributes then list.
        presentationSerializer().serializeXML(serializer, flags | Serialize::kElementOpen);
        GVZResource::serializeXML(serializer, flags | Serialize::kElementOpen);
        if (ownTags) {
            serializeProperties(serializer, flags);
            serializeRelationships(serializer, flags);
            serializer.endElement();
        }
    } else {
        GVZResource::serializeXML(serializer, flags);
    }
}

} // namespace GVZToolkit
