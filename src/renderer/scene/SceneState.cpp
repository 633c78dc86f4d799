#include "renderer/scene/SceneState.h"

#include <algorithm>
#include <limits>
#include <new>

namespace Renderer {

EVarnSceneNotify& SceneState::receiver() const noexcept
{
    static EVarnSceneNotify nobody;
    EVarnSceneNotify* const listener = notify;
    return listener ? *listener : nobody;
}

void SceneState::show(const EVarnSceneContents::View& view)
{
    {
        const std::scoped_lock lock(mutex);
        currentView = view;
        viewChosen = true;
        awaitedView.clear();
    }
    const auto& [lower, upper] = view.paper;
    const CComBSTR name(view.name);
    // The receiver would go on describing the view before.
    if (receiver().OnViewChanged(ZrViewKind::kExtents, lower.x, lower.y, upper.x, upper.y, name.get()) == E_OUTOFMEMORY)
        throw std::bad_alloc();
}

void SceneState::advance(std::size_t bytes)
{
    std::unique_lock lock(mutex);
    page.bytesTaken += bytes;
    const auto count = std::min<std::uint64_t>(page.bytesTaken, std::numeric_limits<std::uint32_t>::max());
    lock.unlock();
    receiver().OnProgress(static_cast<std::uint32_t>(count));
}

Mapping SceneState::paperToScreen(const EVarnAbstractCanvas& screen) const noexcept
{
    return Mapping::fitting(currentView.paper, screen.Width(), screen.Height());
}

Mapping SceneState::k2dToScreen(const EVarnAbstractCanvas& screen) const noexcept
{
    return page.k2dToPaper.then(paperToScreen(screen));
}

} // namespace Renderer
