#include "gvz/opc/DocumentWriting.h"

#include "gvzcore/io/BufferInputStream.h"
#include "gvzcore/io/BufferOutputStream.h"

namespace GVZToolkit {

void startDocument(GVZXMLSerializer& serializer, const GVZString& root, const GVZString& xmlns)
{
    serializer.emitXMLHeader();
    serializer.startElement(root);
    serializer.addAttribute(u"xmlns", xmlns);
}

void writeDocument(GVZOutputStream& stream, const DocumentWriter& write, const std::source_location& where)
{
    GVZUUID identifiers;
    const auto serializer = allocate<GVZXMLSerializer>({u"Failed to allocate serializer", where}, identifiers);
    serializer->attach(stream);
    write(*serializer);
    serializer->detach();
}

std::unique_ptr<GVZInputStream> documentInMemory(const DocumentWriter& write, const std::source_location& where)
{
    GVZBufferOutputStream bytes;
    writeDocument(bytes, write, where);
    return allocate<GVZBufferInputStream>({u"Failed to allocate stream", where}, bytes.buffer());
}

} // namespace GVZToolkit
