#include "gvz/opc/CoreProperties.h"

#include "gvz/opc/Constants.h"
#include "gvz/opc/DocumentWriting.h"
#include "gvz/package/XML.h"

namespace GVZToolkit {
namespace {

constexpr char16_t kSchemaInstanceNamespace[] = u"http://www.w3.org/2001/XMLSchema-instance";

} // namespace

void OPCCoreProperties::serializeXML(GVZXMLSerializer& serializer)
{
    startDocument(serializer, u"coreProperties", OPC::kCorePropertiesNamespace);
    if (!m_dublin.empty())
        serializer.addAttribute(u"dc", OPC::kDublinCoreNamespace, Prefix::kXMLNS);
    if (!m_terms.empty()) {
        serializer.addAttribute(u"dcterms", OPC::kDublinCoreTermsNamespace, Prefix::kXMLNS);
        serializer.addAttribute(u"xsi", kSchemaInstanceNamespace, Prefix::kXMLNS);
    }

    const auto write = [&](const Vocabulary& vocabulary, const GVZString& prefix, const GVZString& schemaType) {
        for (const auto& [name, value] : vocabulary) {
            serializer.startElement(name, prefix);
            serializer.addAttribute(u"type", schemaType, u"xsi:");
            serializer.addCData(value);
            serializer.endElement();
        }
    };
    write(m_core, {}, {});
    write(m_dublin, u"dc:", {});
    write(m_terms, u"dcterms:", u"dcterms:W3CDTF");
    serializer.endElement();
}

GVZString OPCCoreProperties::add(Vocabulary& vocabulary, const char16_t* name, const GVZString& value)
{
    vocabulary.try_emplace(name, value);
    return value;
}

} // namespace GVZToolkit
