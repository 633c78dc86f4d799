#pragma once

#include "gvz/opc/Relationship.h"

namespace GVZToolkit {

/// The relationships of a package or of a part, in the order in which they were added. The container owns them. A
/// selection walks a snapshot, and is null when nothing matches.
class OPCRelationshipContainerInterface
{
public:
    using Iterator = GVZIterator<OPCRelationship*>;
    using TargetMode = OPCRelationship::TargetMode;

    /// Borrows `target`. Throws GVZInvalidArgumentException without a target or a type.
    virtual OPCRelationship* addRelationship(OPCPart* target, const GVZString& type,
                                             TargetMode mode = TargetMode::Internal) = 0;
    /// False, and nothing is deleted, for a relationship that is not in the container.
    virtual bool deleteRelationship(OPCRelationship* relationship) = 0;
    virtual std::size_t relationshipCount() const = 0;
    virtual std::unique_ptr<Iterator> relationships() const = 0;
    virtual std::unique_ptr<Iterator> relationshipsByTarget(const OPCPart* target) const = 0;
    virtual std::unique_ptr<Iterator> relationshipsByTargetURI(const GVZString& uri) const = 0;
    virtual std::unique_ptr<Iterator> relationshipsByType(const GVZString& type) const = 0;
    /// Throws GVZInvalidArgumentException for null.
    virtual void deleteRelationshipsByTarget(const OPCPart* target) = 0;
    virtual ~OPCRelationshipContainerInterface() = default;
};

} // namespace GVZToolkit
