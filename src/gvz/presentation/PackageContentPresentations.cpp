#include "gvz/presentation/PackageContentPresentations.h"

#include "gvz/package/Attributes.h"
#include "gvz/package/reader/PackageReader.h"
#include "gvzcore/xml/XMLParser.h"
#include "gvzcore/xml/XMLSerializer.h"

namespace GVZToolkit {

void GVZPackageContentPresentations::parseAttributeList(const char** list)
{
    Attributes(list, kPackagePrefixes).read("href", m_href);
}

void GVZPackageContentPresentations::load(GVZContentPresentationReader& reader)
{
    if (!m_packageReader)
        throw GVZIllegalStateException(u"If a package reader is not set load cannot be called on the content");
    parseXMLStream(*m_packageReader->extractRequired(m_href), reader);
}

void GVZPackageContentPresentations::load(GVZContentPresentationReader* filter)
{
    if (!m_packageReader || m_loaded)
        return;
    const auto stream = m_packageReader->extractRequired(m_href);
    if (filter)
        setFilter(filter);
    discardPresentationsRead();
    parseXMLStream(*stream, *this);
    m_loaded = true;
}

void GVZPackageContentPresentations::serializeXML(GVZXMLSerializer& serializer, std::uint32_t flags)
{
    if (!(flags & Serialize::kManifest)) {
        documentSerializer().serializeXML(serializer, flags);
    } else if (presentationCount() != 0) {
        serializer.startElement(u"Presentations", Prefix::kGVZ);
        m_href = serializer.nextUUID(false) + u".presentations.xml";
        serializer.addAttribute(u"href", m_href);
        serializer.endElement();
    }
}

} // namespace GVZToolkit
