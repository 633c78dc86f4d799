#include "renderer/scene/ObjectNode.h"

#include "renderer/scene/SceneState.h"

namespace Renderer {
namespace {

class Extent final : public ComObject<IZrExtent>
{
public:
    explicit Extent(const EVarnBox& screen) noexcept : m_screen(screen) {}

    HRESULT get_X1(double* value) override { return returnValue(value, m_screen.lower.x); }
    HRESULT get_Y1(double* value) override { return returnValue(value, m_screen.lower.y); }
    HRESULT get_X2(double* value) override { return returnValue(value, m_screen.upper.x); }
    HRESULT get_Y2(double* value) override { return returnValue(value, m_screen.upper.y); }

private:
    EVarnBox m_screen;
};

} // namespace

ObjectNode::ObjectNode(std::weak_ptr<SceneState> scene, CComPtr<Layer> layer, const State& state) noexcept
    : m_scene(std::move(scene)), m_layer(std::move(layer)), m_state(state)
{}

HRESULT ObjectNode::get_Extent(IDispatch** extent)
{
    const auto scene = m_scene.lock();
    if (!scene)
        return E_UNEXPECTED;
    const std::scoped_lock lock(scene->mutex);
    const Mapping toScreen = scene->k2dToScreen(scene->canvas);
    const EVarnBox k2d = inspect().k2d;
    return resultOf([&] {
        return makeComObject<Extent>(EVarnBox{toScreen.forward(k2d.lower), toScreen.forward(k2d.upper)}).copyTo(extent);
    });
}

HRESULT ObjectNode::ShowStatusMark(std::uint32_t status, std::uint32_t type)
{
    const std::scoped_lock lock(m_mutex);
    m_state.markStatus = status;
    m_state.markType = type;
    return S_OK;
}

ObjectNode::State ObjectNode::inspect() const
{
    const std::scoped_lock lock(m_mutex);
    return m_state;
}

HRESULT ObjectNode::set(bool State::* flag, bool value)
{
    const std::scoped_lock lock(m_mutex);
    m_state.*flag = value;
    return S_OK;
}

void ObjectNode::cover(const EVarnBox& k2d)
{
    const std::scoped_lock lock(m_mutex);
    m_state.k2d = m_state.k2d.unitedWith(k2d);
}

} // namespace Renderer
