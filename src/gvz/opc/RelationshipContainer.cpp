#include "gvz/opc/RelationshipContainer.h"

#include "gvz/opc/Constants.h"
#include "gvz/opc/DocumentWriting.h"
#include "gvzcore/xml/XMLParser.h"

namespace GVZToolkit {

using RelationshipIterator = OPCRelationshipContainer::Iterator;

template <class Predicate>
std::unique_ptr<RelationshipIterator> OPCRelationshipContainer::select(Predicate matches) const
{
    std::vector<OPCRelationship*> selected;
    for (const auto& relationship : m_relationships) {
        if (matches(*relationship))
            selected.push_back(relationship.get());
    }
    if (selected.empty())
        return nullptr;
    return allocate<GVZVectorIterator<OPCRelationship*>>(u"Failed to allocate iterator", std::move(selected));
}

OPCRelationship* OPCRelationshipContainer::addRelationship(OPCPart* target, const GVZString& type, TargetMode mode)
{
    if (!target)
        throw GVZInvalidArgumentException(u"No target part specified when defining a relationship");
    if (type.empty())
        throw GVZInvalidArgumentException(u"No relationship type specified when defining a relationship");
    return allocating(u"Failed to allocate relationship.", [&] {
        return m_relationships.emplace_back(std::make_unique<OPCRelationship>(target, type, mode)).get();
    });
}

bool OPCRelationshipContainer::deleteRelationship(OPCRelationship* relationship)
{
    return std::erase_if(m_relationships, [&](const auto& held) { return held.get() == relationship; }) != 0;
}

std::unique_ptr<RelationshipIterator> OPCRelationshipContainer::relationships() const
{
    return select([](const OPCRelationship&) { return true; });
}

std::unique_ptr<RelationshipIterator> OPCRelationshipContainer::relationshipsByTarget(const OPCPart* target) const
{
    return select([&](const OPCRelationship& relationship) { return relationship.target() == target; });
}

std::unique_ptr<RelationshipIterator> OPCRelationshipContainer::relationshipsByTargetURI(const GVZString& uri) const
{
    return select([&](const OPCRelationship& relationship) { return relationship.targetURI() == uri; });
}

std::unique_ptr<RelationshipIterator> OPCRelationshipContainer::relationshipsByType(const GVZString& type) const
{
    return select([&](const OPCRelationship& relationship) { return relationship.type() == type; });
}

void OPCRelationshipContainer::deleteRelationshipsByTarget(const OPCPart* target)
{
    if (!target)
        throw GVZInvalidArgumentException(u"A valid part must be provided");
    std::erase_if(m_relationships, [&](const auto& held) { return held->target() == target; });
}

void OPCRelationshipContainer::loadRelationships(GVZInputStream& stream)
{
    if (!m_relationships.empty())
        throw GVZUnexpectedException(u"This RelationshipsContainer already contains Relationships.");
    parseXMLStream(stream, *this);
}

void OPCRelationshipContainer::serializeXML(GVZXMLSerializer& serializer)
{
    startDocument(serializer, u"Relationships", OPC::kRelationshipsNamespace);
    for (const auto& relationship : m_relationships)
        relationship->serializeXML(serializer);
    serializer.endElement();
}

std::unique_ptr<GVZInputStream> OPCRelationshipContainer::getInputStream()
{
    return documentInMemory([this](GVZXMLSerializer& serializer) { serializeXML(serializer); });
}

std::unique_ptr<OPCRelationship>
OPCRelationshipContainer::_provideRelationship(std::unique_ptr<OPCRelationship> relationship)
{
    if (relationship)
        m_relationships.push_back(std::move(relationship));
    return nullptr;
}

} // namespace GVZToolkit
