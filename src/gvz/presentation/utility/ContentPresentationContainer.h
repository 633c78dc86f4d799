#pragma once

#include "gvz/presentation/utility/ElementList.h"
#include "gvzcore/Owner.h"

namespace GVZToolkit {

class GVZContentPresentation;

/// Presentations in order. Each is either owned, or watched and forgotten when its owner deletes it.
class GVZContentPresentationContainer : private GVZOwner
{
public:
    using _Serializer = ElementList;

    ~GVZContentPresentationContainer() override;

    /// A presentation of the same id gives up its place, and is deleted if this container owns it. Throws
    /// GVZInvalidArgumentException for null; after any throw the presentation is where it was.
    virtual void addPresentation(GVZContentPresentation* presentation, bool own);
    void addPresentation(std::unique_ptr<GVZContentPresentation> presentation);

    /// Later changes to the container do not show in an iterator.
    virtual std::unique_ptr<GVZConstIterator<GVZContentPresentation*>> getPresentations() const;
    virtual std::unique_ptr<GVZIterator<GVZContentPresentation*>> getPresentations();
    std::size_t presentationCount() const noexcept { return m_presentations.size(); }

    /// Deletes only what this container owns. An owned presentation that is not deleted is the caller's.
    virtual void removePresentation(GVZContentPresentation* presentation, bool deletePresentation);

    /// Writes "Presentations".
    _Serializer& presentationSerializer() noexcept { return m_presentations; }

private:
    void notifyOwnableDeletion(IGVZOwnable& ownable) override;
    void letGo(PresentationElement* element, bool deleteOwned);

    ElementList m_presentations{u"Presentations"};
};

} // namespace GVZToolkit
