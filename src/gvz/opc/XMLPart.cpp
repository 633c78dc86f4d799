#include "gvz/opc/XMLPart.h"

#include "gvz/opc/DocumentWriting.h"

namespace GVZToolkit {

MaybeOwned<GVZInputStream> OPCXMLPart::getInputStream()
{
    const auto write = [this](GVZXMLSerializer& serializer) { serializeXML(serializer); };
    if (!useTempFile())
        return documentInMemory(write);

    GVZTempFile& file = *m_tempFiles.emplace_back(GVZTempFile::Create(u"TKOPCXMLTempStream", true));
    writeDocument(file.getOutputStream(), write);
    return file.getInputStream();
}

} // namespace GVZToolkit
