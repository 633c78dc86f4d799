#pragma once

#include "gvz/opc/Constants.h"
#include "gvz/opc/PartContainer.h"
#include "gvz/opc/PhysicalLayer.h"

namespace GVZToolkit {

class OPCContentTypes;
class OPCCoreProperties;

/// A package laid out by the Open Packaging Conventions. A new one has its content types part, its core properties
/// part and a relationship to the latter.
class OPCPackage : public OPCRelationshipSource, public OPCPartContainer
{
public:
    OPCPackage();

    /// Replaces the core properties part, whose relationships pass to the new one; the content types are left as they
    /// are. An old part that the package deletes takes the links of the parts to it along. Without `own` the part is
    /// only watched. Null is a GVZNullPointerException, and after any throw the part has not changed hands.
    virtual void setCoreProperties(OPCCoreProperties* part, bool own);
    OPCCoreProperties* setCoreProperties(std::unique_ptr<OPCCoreProperties> part);

    virtual std::unique_ptr<GVZInputStream> getRelationshipsInputStream();
    /// Writes the package's relationships, then each part followed by its own. Empty relationships are left out.
    virtual void serialize(OPCPhysicalLayerWriter& writer);

    /// Appends the relationships in "_rels/.rels". Throws GVZInvalidArgumentException for null, and
    /// GVZDoesNotExistException when the reader has no such entry.
    void readRelationships(OPCPhysicalLayerReader* reader);

    // Null once another owner has deleted the part.
    OPCContentTypes* contentTypes() const noexcept { return m_contentTypes; }
    OPCCoreProperties* coreProperties() const noexcept { return m_coreProperties; }

    /// Also drops the links of the package and of its other parts to that part.
    void notifyOwnableDeletion(IGVZOwnable& ownable) override;

private:
    OPCContentTypes* m_contentTypes = nullptr;
    OPCCoreProperties* m_coreProperties = nullptr;
};

} // namespace GVZToolkit
