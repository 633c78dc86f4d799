#include "gvz/opc/XMLPart.h"

#include "gvz/opc/DocumentWriting.h"
#include "gvzcore/io/TempFile.h"

namespace GVZToolkit {

MaybeOwned<GVZInputStream> OPCXMLPart::getInputStream()
{
    const auto write = [this](GVZXMLSerializer& serializer) { serializeXML(serializer); };
    if (!useTempFile())
        return documentInMemory(write);

    const auto file = GVZTempFile::Create(u"TKOPCXMLTempStream", true);
    writeDocument(file->getOutputStream(), write);
    return file->getInputStream();
}

} // namespace GVZToolkit
