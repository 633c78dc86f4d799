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
        // A document is read from the package's entry, into itself afresh. Its own stream would be what it holds,
        // written anew: after a failed reading a part that passes for the whole, and in any case the stream that
        // writing the package is to take.
        auto* document = dynamic_cast<GVZContentPresentationDocument*>(source);
        auto stream = document ? source->GVZResource::getInputStream() : nullptr;
        if (!stream)
            stream = openResource(*source); // NOLINT(clang-analyzer-core.NonNullParamChecker): the list holds no null
        else if (document == &reader)
            document->discardPresentationsRead();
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
