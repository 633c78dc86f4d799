#include "gvz/opc/Package.h"

#include "gvz/opc/ContentTypes.h"
#include "gvz/opc/CoreProperties.h"
#include "gvzcore/xml/XMLParser.h"

namespace GVZToolkit {
namespace {

GVZInputStream& acquired(GVZInputStream* stream, const std::source_location& where = std::source_location::current())
{
    if (!stream)
        throw GVZUnexpectedException(u"Error acquiring streams", where);
    return *stream;
}

} // namespace

OPCPackage::OPCPackage() : OPCRelationshipSource(u"Failed to allocate memory for the package relationship container.")
{
    auto properties = allocate<OPCCoreProperties>(u"Failed to allocate memory for the package core properties.");
    m_contentTypes = addPart(allocate<OPCContentTypes>(u"Failed to allocate memory for the package content types."));
    m_coreProperties = addPart(std::move(properties));

    m_contentTypes->addOverride(m_coreProperties->uri(), OPC::kCorePropertiesContentType);
    m_contentTypes->addDefault(u"rels", OPC::kRelationshipsContentType);
    relationshipContainer().addRelationship(m_coreProperties, OPC::kCorePropertiesRelationship);
}

void OPCPackage::setCoreProperties(OPCCoreProperties* part, bool own)
{
    if (!part)
        throw GVZNullPointerException(u"A valid core properties part must be provided");
    OPCCoreProperties* const old = m_coreProperties;
    if (part == old) {
        addPart(*part, own);
        return;
    }

    // Whatever can fail comes before the old part is let go.
    if (old)
        part->copyRelationshipsFrom(*old);
    OPCRelationship* const link = addRelationship(part, OPC::kCorePropertiesRelationship);
    try {
        addPart(*part, own);
    } catch (...) {
        deleteRelationship(link);
        throw;
    }

    m_coreProperties = part;
    if (old) {
        deleteRelationshipsByTarget(old);
        // A part that is deleted here leaves no link to it behind in the parts, the new one's copies among them.
        if (old->owner() == this) {
            for (OPCPart* held : parts())
                held->deleteRelationshipsByTarget(old);
        }
        releasePart(*old);
    }
}

OPCCoreProperties* OPCPackage::setCoreProperties(std::unique_ptr<OPCCoreProperties> part)
{
    setCoreProperties(part.get(), true);
    return part.release();
}

std::unique_ptr<GVZInputStream> OPCPackage::getRelationshipsInputStream()
{
    return relationshipContainer().getInputStream();
}

void OPCPackage::serialize(OPCPhysicalLayerWriter& writer)
{
    if (relationshipCount() != 0)
        writer.write(OPC::kPackageRelationshipsEntry, acquired(getRelationshipsInputStream().get()));
    for (OPCPart* part : parts()) {
        const auto content = part->getInputStream();
        writer.write(part->uri(), acquired(content.get()));
        if (part->relationshipCount() != 0)
            writer.write(part->relationshipUri(), acquired(part->getRelationshipsInputStream().get()));
    }
}

void OPCPackage::readRelationships(OPCPhysicalLayerReader* reader)
{
    if (!reader)
        throw GVZInvalidArgumentException(u"A valid physical layer reader must be provided");
    const auto stream = reader->read(OPC::kPackageRelationshipsEntry);
    if (!stream)
        throw GVZDoesNotExistException(u"The package has no entry \"_rels/.rels\"");
    parseXMLStream(*stream, relationshipContainer());
}

void OPCPackage::notifyOwnableDeletion(IGVZOwnable& ownable)
{
    const auto forget = [&](auto*& part) {
        if (part != &ownable)
            return;
        const OPCPart* const deleted = std::exchange(part, nullptr);
        deleteRelationshipsByTarget(deleted);
        // The links of the other parts to it would point at nothing.
        for (OPCPart* held : parts()) {
            if (held != deleted)
                held->deleteRelationshipsByTarget(deleted);
        }
    };
    forget(m_contentTypes);
    forget(m_coreProperties);
    OPCPartContainer::notifyOwnableDeletion(ownable);
}

} // namespace GVZToolkit
