#include "gvz/presentation/utility/ContentPresentationViewContainer.h"

#include "gvz/presentation/ContentPresentation.h"
#include "gvz/presentation/ContentPresentationView.h"

namespace GVZToolkit {

void GVZContentPresentationViewContainer::addView(GVZContentPresentationView* view)
{
    if (!view)
        throw GVZInvalidArgumentException(u"A non-null view must be provided");
    m_views.add(*view);
    view->m_parent = dynamic_cast<GVZContentPresentation*>(this);
}

void GVZContentPresentationViewContainer::addView(std::unique_ptr<GVZContentPresentationView> view)
{
    handOver(std::move(view), [this](auto* owned) { addView(owned); });
}

std::unique_ptr<GVZIterator<GVZContentPresentationView*>> GVZContentPresentationViewContainer::getViews() const
{
    return m_views.snapshot<GVZContentPresentationView>();
}

void GVZContentPresentationViewContainer::removeView(GVZContentPresentationView* view, bool deleteView)
{
    if (view)
        view->m_parent = nullptr;
    m_views.take(view, deleteView);
}

} // namespace GVZToolkit
