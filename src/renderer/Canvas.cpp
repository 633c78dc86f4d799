#include "renderer/Canvas.h"

#include "renderer/Scene.h"
#include "renderer/scene/RaisedFlag.h"
#include "renderer/scene/SceneState.h"

#include <algorithm>
#include <memory>

EVarnAbstractCanvas::~EVarnAbstractCanvas() = default;

void EVarnAbstractCanvas::SetScene(EVarnScene* scene) noexcept
{
    m_scene = scene;
    m_selectionState = 0;
}

void EVarnAbstractCanvas::SetSize(std::int32_t width, std::int32_t height) noexcept
{
    m_width = std::max(width, 1);
    m_height = std::max(height, 1);
}

void EVarnDisplayCanvas::Repaint()
{
    draw(nullptr);
}

void EVarnDisplayCanvas::Refresh()
{
    const EVarnRect whole = Rect();
    draw(&whole);
}

bool EVarnDisplayCanvas::IsBusy() const noexcept
{
    const EVarnScene* scene = GetScene();
    return m_drawing || (scene && scene->m_state->readingK2d);
}

void EVarnDisplayCanvas::draw(const EVarnRect* area)
{
    const EVarnScene* scene = GetScene();
    if (!scene)
        return;
    // A handler of the draw's beginning may destroy the scene, and with it the state that holds this canvas: both
    // last until the draw returns, and the end of the draw then has nobody to tell.
    const std::shared_ptr<Renderer::SceneState> state = scene->m_state;
    const std::uint32_t number = ++m_draws;
    {
        const Renderer::RaisedFlag drawing(m_drawing);
        if (drawing.wasRaised())
            return;
        state->receiver().OnBeginDraw(number, area);
    }
    state->receiver().OnEndDraw(number);
}

CComPtr<IZrPageObjectNode3> EVarnSelectCanvas::SelectObject(std::int32_t x, std::int32_t y) const
{
    const EVarnScene* scene = GetScene();
    if (!scene)
        return nullptr;
    const Renderer::SceneState& state = *scene->m_state;
    const std::scoped_lock lock(state.mutex);
    const EVarnPoint screen{static_cast<double>(x), static_cast<double>(Height()) - y};
    return state.page.nodeAt(state.k2dToScreen(*this).backward(screen));
}
