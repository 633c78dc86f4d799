#include "gvz/opc/reader/RelationshipContainerReader.h"

namespace GVZToolkit {
namespace {

constexpr std::string_view kRelationship = "Relationship";

} // namespace

void OPCRelationshipContainerReader::notifyStartElement(const char* name, const char** attributes)
{
    if (name == kRelationship)
        m_current = m_builder.build(attributes);
}

void OPCRelationshipContainerReader::notifyEndElement(const char* name)
{
    // Of nested elements only the innermost is left to provide.
    if (name == kRelationship && m_current)
        _provideRelationship(std::move(m_current));
}

} // namespace GVZToolkit
