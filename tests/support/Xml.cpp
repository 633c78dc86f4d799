/*
 * Feeds XML text through the library's parser, collects what its serializer writes, and has the
 * external xmllint program judge a document. The first two work in memory. The last passes the
 * document through a temporary file and a shell command.
 */
#include "support/Xml.h"

#include "gvzcore/io/BufferOutputStream.h"
#include "gvzcore/xml/XMLParser.h"
#include "gvzcore/xml/XMLSerializer.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>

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

testing::AssertionResult passesXmllint(std::string_view document, XmlNamespaces namespaces)
{
    // mkstemp() replaces the six X in place, so this string then holds the real file name.
    std::string path = (std::filesystem::temp_directory_path() / "xmllint-XXXXXX").string();
    const int descriptor = mkstemp(path.data());
    if (descriptor < 0)
        return testing::AssertionFailure() << "no file for xmllint";
    const bool written = write(descriptor, document.data(), document.size()) == std::ssize(document);
    close(descriptor);

    std::string said;
    // Stays -1 if popen() fails, which then counts as a refusal.
    int status = -1;
    if (FILE* xmllint = popen(("xmllint --noout '" + path + "' 2>&1").c_str(), "r")) {
        // The output is read to its end before pclose(), so xmllint cannot block on a full pipe.
        for (int c; (c = std::fgetc(xmllint)) != EOF;)
            said += static_cast<char>(c);
        status = pclose(xmllint);
    }
    // Removed before the verdict, so neither result leaves the file behind.
    std::filesystem::remove(path);
    if (!written || status != 0 || (namespaces == XmlNamespaces::kChecked && !said.empty()))
        return testing::AssertionFailure() << "xmllint refuses " << document << "\n" << said;
    return testing::AssertionSuccess();
}

} // namespace TestSupport
