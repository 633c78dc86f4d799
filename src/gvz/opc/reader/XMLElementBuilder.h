#pragma once

#include "gvz/opc/Relationship.h"

namespace GVZToolkit {

/// Makes the objects that stand for the elements of OPC documents.
class OPCXMLElementBuilder
{
public:
    virtual ~OPCXMLElementBuilder() = default;

    std::unique_ptr<OPCRelationship> build(const char** attributes) const
    {
        auto relationship = allocate<OPCRelationship>(u"Failed to allocate OPCXMLBuildable object");
        relationship->parseAttributeList(attributes);
        return relationship;
    }
};

} // namespace GVZToolkit
