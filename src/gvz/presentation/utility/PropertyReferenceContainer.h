#pragma once

#include "gvz/presentation/utility/ElementList.h"

namespace GVZToolkit {

class GVZPropertyReference;

/// Owns property references, in order.
class GVZPropertyReferenceContainer
{
public:
    using _Serializer = ElementList;

    virtual ~GVZPropertyReferenceContainer() = default;

    /// Takes the reference over, unless it throws (GVZInvalidArgumentException for null). A reference of the same id
    /// is deleted and gives up its place.
    virtual void addPropertyReference(GVZPropertyReference* reference);
    void addPropertyReference(std::unique_ptr<GVZPropertyReference> reference);
    /// Later changes to the container do not show in the iterator.
    virtual std::unique_ptr<GVZIterator<GVZPropertyReference*>> getPropertyReferences() const;
    /// A reference that is not deleted is the caller's.
    virtual void removePropertyReference(GVZPropertyReference* reference, bool deleteReference);

    /// Writes "PropertyReferences".
    _Serializer& propertyReferenceSerializer() noexcept { return m_references; }

private:
    OwningElementList m_references{u"PropertyReferences"};
};

} // namespace GVZToolkit
