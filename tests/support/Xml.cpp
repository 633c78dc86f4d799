#include "support/Xml.h"

#include "gvzcore/io/BufferOutputStream.h"
#include "gvzcore/xml/XMLParser.h"
#include "gvzcore/xml/XMLSerializer.h"

#include <cstdio>

using namespace GVZCore;

namespace TestSupport {

void parseXml(std::string_view document, GVZXMLCallback& reader)
{
    GVZBufferInputStream stream(document.data(), document.size());
    parseXMLStream(stream, reader);
}

std::string writtenXml(GVZXMLSerializableBase& element, std::uint32_t flags)
{
    GVZUUID identifiers;
    GVZBufferOutputStream output;
    GVZXMLSerializer serializer(identifiers);
    serializer.attach(output);
    element.serializeXML(serializer, flags);
    serializer.detach();
    return std::string(output.view());
}

testing::AssertionResult passesXmllint(std::string_view document)
{
    FILE* xmllint = popen("xmllint --noout - 2>/dev/null", "w");
    if (!xmllint)
        return testing::AssertionFailure() << "xmllint cannot be run";
    const bool written = std::fwrite(document.data(), 1, document.size(), xmllint) == document.size();
    if (pclose(xmllint) != 0 || !written)
        return testing::AssertionFailure() << "xmllint refuses " << document;
    return testing::AssertionSuccess();
}

} // namespace TestSupport
