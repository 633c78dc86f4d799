/*
 * Chooses and lists views, and converts points between screen, paper and K2D coordinates. Each
 * conversion runs a mapping of the state forward or backward under the lock, so that the view and
 * the canvas do not change halfway. The current view is set through show(), while AddView() just
 * lists a name and waits for a stream to define it.
 */
#include "renderer/Scene.h"
#include "renderer/scene/SceneState.h"

#include <cmath>

using namespace Renderer;

namespace {

/// Scaling a point that lies on a pixel often leaves it a rounding error short of it.
std::int32_t nearestPixel(double value) noexcept
{
    // 2.9999999996 would be truncated to 2, but is rounded to 3 first. Halves go away from zero,
    // so -2.5 gives -3.
    return truncateToPixel(std::round(value));
}

bool isFinite(const EVarnPoint& point) noexcept
{
    return std::isfinite(point.x) && std::isfinite(point.y);
}

// Forward goes from the sheet's units to the renderer's: 2.5 becomes 250000.
constexpr Mapping kPaperToRendererUnits{kRendererUnitsPerPaperUnit, {}};

} // namespace

HRESULT EVarnScene::SetViewFromPaper(const EVarnPoint& lower, const EVarnPoint& upper, const char16_t* name)
{
    // Infinity or NaN in a view would spread into every point converted through it.
    if (!isFinite(lower) || !isFinite(upper))
        return E_INVALIDARG;
    m_state->show({name ? name : u"", {lower, upper}});
    return S_OK;
}

HRESULT EVarnScene::AddView(IZrPageView2* view)
{
    CComBSTR name;
    // A view without a name is refused, because the list and the wait for a stream both go by
    // name.
    if (!view || FAILED(view->get_Name(name.put())) || name.empty())
        return E_INVALIDARG;
    const std::scoped_lock lock(m_state->mutex);
    if (m_state->bag.holds(Bag::List::kViews, name.view())) {
        // Listed already, and asked for again: a view shown meanwhile has stopped the wait for a stream to define it.
        if (!m_state->page.views.find(std::u16string(name.view())))
            m_state->awaitedView = name.view();
        return S_FALSE;
    }
    // Listed before it is awaited, so if this throws, the scene is not left waiting for an
    // unlisted view.
    m_state->bag.add(Bag::List::kViews, view, name.view());
    m_state->awaitedView = name.view();
    return S_OK;
}

EVarnPixel EVarnScene::PaperToScreen(const EVarnPoint& paper) const
{
    const std::scoped_lock lock(m_state->mutex);
    // Two steps: an x of 250000 goes back to 2.5 in the sheet's units, and from there forward to
    // the screen.
    const EVarnPoint screen = m_state->paperToScreen(m_state->canvas).forward(kPaperToRendererUnits.backward(paper));
    return {nearestPixel(screen.x), nearestPixel(screen.y)};
}

EVarnPoint EVarnScene::ScreenToPaper(const EVarnPixel& screen) const
{
    const EVarnPoint point{static_cast<double>(screen.x), static_cast<double>(screen.y)};
    const std::scoped_lock lock(m_state->mutex);
    // The same two steps undone in reverse order. The result is not rounded.
    return kPaperToRendererUnits.forward(m_state->paperToScreen(m_state->canvas).backward(point));
}

EVarnPoint EVarnScene::PaperToK2d(const EVarnPoint& paper) const
{
    const std::scoped_lock lock(m_state->mutex);
    return m_state->page.k2dToPaper.backward(paper);
}

EVarnPoint EVarnScene::K2dToPaper(const EVarnPoint& k2d) const
{
    const std::scoped_lock lock(m_state->mutex);
    return m_state->page.k2dToPaper.forward(k2d);
}

EVarnPoint EVarnScene::K2dToScreen(const EVarnPoint& k2d) const
{
    const std::scoped_lock lock(m_state->mutex);
    return m_state->k2dToScreen(m_state->canvas).forward(k2d);
}

EVarnPoint EVarnScene::ScreenToK2d(const EVarnPoint& screen) const
{
    const std::scoped_lock lock(m_state->mutex);
    return m_state->k2dToScreen(m_state->canvas).backward(screen);
}

KT_Matrix4x4 EVarnScene::GetUnitsTransform() const
{
    const std::scoped_lock lock(m_state->mutex);
    return m_state->page.units;
}

KT_Matrix4x4 EVarnScene::GetUnitsAdjoint() const
{
    const std::scoped_lock lock(m_state->mutex);
    Page& page = m_state->page;
    // Computed at the first request and kept with the page. Code that changes the page's units
    // must also reset this, or the old adjoint goes on being returned. The lock keeps two first
    // requests from filling it at once.
    if (!page.unitsAdjoint)
        page.units.adjoint(page.unitsAdjoint.emplace());
    return *page.unitsAdjoint;
}
