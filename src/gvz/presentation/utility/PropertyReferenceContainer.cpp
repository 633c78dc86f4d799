/*
 * Checks for null and leaves order, replacement and deletion to an OwningElementList.
 */
#include "gvz/presentation/utility/PropertyReferenceContainer.h"

#include "gvz/presentation/PropertyReference.h"

namespace GVZToolkit {

void GVZPropertyReferenceContainer::addPropertyReference(GVZPropertyReference* reference)
{
    if (!reference)
        throw GVZInvalidArgumentException(u"A non-null property reference must be provided");
    m_references.add(*reference);
}

void GVZPropertyReferenceContainer::addPropertyReference(std::unique_ptr<GVZPropertyReference> reference)
{
    // Goes through the virtual overload, so an override sees these calls too. Ownership is
    // released only after that returns; if it throws, as for null, the unique_ptr still deletes
    // the reference.
    handOver(std::move(reference), [this](auto* owned) { addPropertyReference(owned); });
}

std::unique_ptr<GVZIterator<GVZPropertyReference*>> GVZPropertyReferenceContainer::getPropertyReferences() const
{
    return m_references.snapshot<GVZPropertyReference>();
}

void GVZPropertyReferenceContainer::removePropertyReference(GVZPropertyReference* reference, bool deleteReference)
{
    // Null is accepted here, unlike when adding.
    m_references.take(reference, deleteReference);
}

} // namespace GVZToolkit
