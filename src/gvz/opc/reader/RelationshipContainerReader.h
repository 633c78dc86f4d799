#pragma once

#include "gvz/opc/reader/XMLElementBuilder.h"
#include "gvzcore/xml/XMLCallback.h"

namespace GVZToolkit {

/// Reads a relationships part. Only unprefixed "Relationship" elements count, wherever they stand.
class OPCRelationshipContainerReader : public GVZXMLCallback
{
public:
    void notifyStartElement(const char* name, const char** attributes) override;
    void notifyEndElement(const char* name) override;
    void notifyStartDocument() override { m_current.reset(); }

    /// Receives each relationship when its element ends, and never null.
    virtual std::unique_ptr<OPCRelationship> _provideRelationship(std::unique_ptr<OPCRelationship> relationship)
    {
        return relationship;
    }

private:
    OPCXMLElementBuilder m_builder;
    std::unique_ptr<OPCRelationship> m_current;
};

} // namespace GVZToolkit
