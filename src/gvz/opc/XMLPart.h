#pragma once

#include "gvz/opc/Part.h"
#include "gvzcore/io/TempFile.h"

namespace GVZToolkit {

/// A part whose content is an XML document that it writes itself.
class OPCXMLPart : public OPCPart
{
public:
    OPCXMLPart() = default;

    /// Writes the document afresh; the result owns the stream. A temporary file made for it stays as long as the part.
    MaybeOwned<GVZInputStream> getInputStream() override;

    /// Whether getInputStream() goes through a temporary file, as it does at first, or through memory.
    virtual void setUseTempFile(bool use) { m_useTempFile = use; }
    virtual bool useTempFile() const { return m_useTempFile; }

    /// Writes the whole document, with its XML declaration.
    virtual void serializeXML(GVZXMLSerializer& serializer) = 0;

protected:
    using OPCPart::OPCPart;

private:
    std::vector<std::unique_ptr<GVZTempFile>> m_tempFiles;
    bool m_useTempFile = true;
};

} // namespace GVZToolkit
