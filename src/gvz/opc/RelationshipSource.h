#pragma once

#include "gvz/opc/RelationshipContainer.h"

namespace GVZToolkit {

/// What relationships start from, a package or a part: it passes every operation on to its container.
class OPCRelationshipSource : public OPCRelationshipContainerInterface
{
public:
    OPCRelationship* addRelationship(OPCPart* target, const GVZString& type,
                                     TargetMode mode = TargetMode::Internal) override
    {
        return m_container->addRelationship(target, type, mode);
    }
    bool deleteRelationship(OPCRelationship* relationship) override
    {
        return m_container->deleteRelationship(relationship);
    }
    std::size_t relationshipCount() const override { return m_container->relationshipCount(); }
    std::unique_ptr<Iterator> relationships() const override { return m_container->relationships(); }
    std::unique_ptr<Iterator> relationshipsByTarget(const OPCPart* target) const override
    {
        return m_container->relationshipsByTarget(target);
    }
    std::unique_ptr<Iterator> relationshipsByTargetURI(const GVZString& uri) const override
    {
        return m_container->relationshipsByTargetURI(uri);
    }
    std::unique_ptr<Iterator> relationshipsByType(const GVZString& type) const override
    {
        return m_container->relationshipsByType(type);
    }
    void deleteRelationshipsByTarget(const OPCPart* target) override
    {
        m_container->deleteRelationshipsByTarget(target);
    }

    /// Appends a link to the same target, of the same type and mode, for each relationship of `other`.
    void copyRelationshipsFrom(const OPCRelationshipContainerInterface& other)
    {
        for (const OPCRelationship* relationship : each(other.relationships()))
            m_container->_provideRelationship(relationship->copyWithoutID());
    }

protected:
    explicit OPCRelationshipSource(const tAllocationFailure& failure)
        : m_container(allocate<OPCRelationshipContainer>(failure))
    {}

    OPCRelationshipContainer& relationshipContainer() noexcept { return *m_container; }

private:
    std::unique_ptr<OPCRelationshipContainer> m_container;
};

} // namespace GVZToolkit
