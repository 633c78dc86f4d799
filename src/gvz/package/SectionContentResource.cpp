#include "gvz/package/SectionContentResource.h"

#include "gvz/package/Content.h"
#include "gvz/package/ContentManager.h"
#include "gvz/package/Manifest.h"
#include "gvz/package/reader/PackageReader.h"
#include "gvz/package/utility/DocumentRoot.h"
#include "gvzcore/io/BufferInputStream.h"
#include "gvzcore/io/BufferOutputStream.h"

namespace GVZToolkit {
namespace {

constexpr std::u16string_view kDocumentVersion = u"1.0";

} // namespace

GVZSectionContentResource::~GVZSectionContentResource()
{
    _notifyOwnersOfDeletion();
    releaseContent();
}

void GVZSectionContentResource::releaseContent() noexcept
{
    if (GVZContent* released = std::exchange(m_content, nullptr))
        released->releaseBy(*this);
}

void GVZSectionContentResource::notifyOwnableDeletion(IGVZOwnable& ownable)
{
    if (&ownable == m_content)
        m_content = nullptr;
    GVZResource::notifyOwnableDeletion(ownable);
}

GVZString GVZSectionContentResource::contentID() const
{
    if (contentIDs().empty())
        throw GVZUnexpectedException(u"Vector index is past the end of range");
    return contentIDs().front();
}

GVZContent& GVZSectionContentResource::requireContent(const std::source_location& where) const
{
    if (!m_content)
        throw GVZUnexpectedException(u"Content object is null", where);
    return *m_content;
}

void GVZSectionContentResource::parseAttributeList(const char** list)
{
    GVZResource::parseAttributeList(list);
    const GVZString wanted = contentID();
    if (wanted.empty())
        throw GVZUnexpectedException(u"Cannot create a section content resource without a valid content.");

    const GVZManifest* manifest = packageReader() ? packageReader()->getManifest() : nullptr;
    GVZContentManager* manager = manifest ? manifest->getContentManager() : nullptr;
    if (!manager)
        throw GVZUnexpectedException(u"The manifest did not return a valid content manager.");
    GVZContent* found = manager->getContent(wanted);
    if (!found)
        throw GVZUnexpectedException(u"A content with the given ID was not found in the content manager");

    found->own(*this);
    if (found != m_content)
        releaseContent();
    m_content = found;
}

void GVZSectionContentResource::setObjectID(const GVZString& id)
{
    if (m_content)
        m_content->changeResourceID(objectID(), id);
    GVZResource::setObjectID(id);
}

std::unique_ptr<GVZInputStream> GVZSectionContentResource::getInputStream(bool /*cache*/)
{
    auto entry = GVZResource::getInputStream(false);
    const GVZContent& library = requireContent();
    if (!library.loadedResources().contains(objectID()) || (m_written && entry))
        return entry;

    GVZBufferOutputStream document;
    GVZXMLSerializer serializer(library.getIDProvider());
    serializer.attach(document);
    serializeXML(serializer, Serialize::kSectionContent);
    serializer.detach();
    auto stream = allocate<GVZBufferInputStream>(u"Failed to allocate stream", document.buffer());
    m_written = true;
    return stream;
}

void GVZSectionContentResource::serializeXML(GVZXMLSerializer& serializer, std::uint32_t flags)
{
    if (flags & Serialize::kSectionContent) {
        serializeDocument(serializer, flags);
    } else if (flags & Serialize::kDescriptor) {
        const bool writesTags = !(flags & Serialize::kElementOpen);
        if (writesTags)
            serializer.startElement(u"Resource", namespaceXML(flags));
        GVZResource::serializeXML(serializer, flags | Serialize::kElementOpen);
        if (writesTags)
            serializer.endElement();
    } else if (flags & Serialize::kManifest) {
        GVZResource::serializeXML(serializer, flags);
    }
}

void GVZSectionContentResource::serializeDocument(GVZXMLSerializer& serializer, std::uint32_t flags)
{
    GVZContent& library = requireContent();
    serializer.startElement(u"SectionContent", namespaceXML(flags));
    declareDocumentNamespace(serializer, GVZString(u"GVZ-ContentResource:") + kDocumentVersion,
                             u"/global/gvz/sectioncontent.xsd");
    serializer.addAttribute(u"version", kDocumentVersion);

    library.setInstanceResourceID(objectID());
    library.serializeXML(serializer, flags);
    library.setInstanceResourceID({});
    serializer.endElement();
}

} // namespace GVZToolkit
