#include "gvz/package/Section.h"
#include "gvz/presentation/ContentPresentationResource.h"
#include "gvzcore/xml/XMLParser.h"

namespace GVZToolkit {

void GVZSection::readContentPresentations(GVZContentPresentationReader& reader, GVZInputStream& stream)
{
    parseXMLStream(stream, reader);
}

void GVZSection::readContentPresentationResources(GVZContentPresentationReader& reader, GVZResource* resource)
{
    for (GVZResource* source :
         resourcesToRead(resource, {Role::kContentPresentation, Role::kMarkupContentPresentation})) {
        // A document is filled afresh from the package's entry. Its own stream would be whatever an earlier, failed
        // reading left in it, written anew.
        auto* document = dynamic_cast<GVZContentPresentationDocument*>(source);
        auto stream = document == &reader ? source->GVZResource::getInputStream() : nullptr;
        if (stream)
            document->discardPresentationsRead();
        else
            stream = openResource(*source);
        readContentPresentations(reader, *stream);
    }
}

void GVZSection::readContentPresentations(GVZContentPresentationReader* filter, GVZResource* resource)
{
    auto* document = dynamic_cast<GVZContentPresentationResource*>(resource);
    if (!document)
        throw GVZInvalidArgumentException(u"The resource must be a content presentation resource");
    document->setFilter(filter);
    readContentPresentationResources(*document, resource);
}

void GVZSection::loadContentPresentations()
{
    if (m_contentPresentationsRead)
        return;
    for (GVZResource* resource :
         resourcesToRead(nullptr, {Role::kContentPresentation, Role::kMarkupContentPresentation})) {
        if (auto* document = dynamic_cast<GVZContentPresentationResource*>(resource))
            readContentPresentationResources(*document, resource);
    }
    m_contentPresentationsRead = true;
}

} // namespace GVZToolkit
