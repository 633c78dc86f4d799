#pragma once

#include "gvz/opc/Part.h"

namespace GVZToolkit {

/// A part whose content is an XML document that it writes itself.
class OPCXMLPart : public OPCPart
{
public:
    OPCXMLPart() = default;

    /// Writes the document afresh; the result owns the stream. A temporary file that the document goes through has lost
    /// its name by the return, and the stream reads it through a handle of its own: no write leaves a file behind.
    MaybeOwned<GVZInputStream> getInputStream() override;

    /// Whether getInputStream() goes through a temporary file, as it does at first, or through memory.
    virtual void setUseTempFile(bool use) { m_useTempFile = use; }
    virtual bool useTempFile() const { return m_useTempFile; }

    /// Writes the whole document, with its XML declaration.
    virtual void serializeXML(GVZXMLSerializer& serializer) = 0;

protected:
    using OPCPart::OPCPart;

private:
    bool m_useTempFile = true;
};

} // namespace GVZToolkit
