#pragma once

#include "gvz/presentation/utility/ElementList.h"

namespace GVZToolkit {

class GVZContentPresentationView;

/// Owns views, in order.
class GVZContentPresentationViewContainer
{
public:
    using _Serializer = ElementList;

    virtual ~GVZContentPresentationViewContainer() = default;

    /// Takes the view over, unless it throws (GVZInvalidArgumentException for null). A view of the same id is deleted
    /// and gives up its place.
    virtual void addView(GVZContentPresentationView* view);
    void addView(std::unique_ptr<GVZContentPresentationView> view);
    /// Later changes to the container do not show in the iterator.
    virtual std::unique_ptr<GVZIterator<GVZContentPresentationView*>> getViews() const;
    /// A view that is not deleted is the caller's.
    virtual void removeView(GVZContentPresentationView* view, bool deleteView);

    /// Writes "Views".
    _Serializer& viewSerializer() noexcept { return m_views; }

private:
    OwningElementList m_views{u"Views"};
};

} // namespace GVZToolkit
