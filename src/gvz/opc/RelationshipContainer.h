#pragma once

#include "gvz/opc/RelationshipContainerInterface.h"
#include "gvz/opc/reader/RelationshipContainerReader.h"

namespace GVZToolkit {

/// A relationships part in memory. What it reads as an XML callback is appended.
class OPCRelationshipContainer : public OPCRelationshipContainerInterface, public OPCRelationshipContainerReader
{
public:
    OPCRelationship* addRelationship(OPCPart* target, const GVZString& type,
                                     TargetMode mode = TargetMode::Internal) override;
    bool deleteRelationship(OPCRelationship* relationship) override;
    std::size_t relationshipCount() const override { return m_relationships.size(); }
    std::unique_ptr<Iterator> relationships() const override;
    std::unique_ptr<Iterator> relationshipsByTarget(const OPCPart* target) const override;
    std::unique_ptr<Iterator> relationshipsByTargetURI(const GVZString& uri) const override;
    std::unique_ptr<Iterator> relationshipsByType(const GVZString& type) const override;
    void deleteRelationshipsByTarget(const OPCPart* target) override;

    /// Throws GVZUnexpectedException unless the container is empty. What was read before an error stays.
    virtual void loadRelationships(GVZInputStream& stream);
    /// Writes the whole document.
    virtual void serializeXML(GVZXMLSerializer& serializer);
    /// The document as it is now, in a stream that needs nothing of the container.
    std::unique_ptr<GVZInputStream> getInputStream();

    std::unique_ptr<OPCRelationship> _provideRelationship(std::unique_ptr<OPCRelationship> relationship) override;

private:
    template <class Predicate>
    std::unique_ptr<Iterator> select(Predicate matches) const;

    std::vector<std::unique_ptr<OPCRelationship>> m_relationships;
};

} // namespace GVZToolkit
