#include "renderer/scene/Layer.h"

#include "renderer/scene/SceneState.h"

namespace Renderer {

Layer::Layer(std::weak_ptr<SceneState> scene, std::u16string name, bool definedVisible)
    : m_scene(std::move(scene)), m_name(std::move(name)), m_definedVisible(definedVisible), m_visible(definedVisible)
{}

HRESULT Layer::put_Visible(VARIANT_BOOL visible)
{
    return resultOf([&] {
        if (setVisible(visible != VARIANT_FALSE))
            reportChange();
        return S_OK;
    });
}

void Layer::reportChange() const
{
    if (const auto scene = m_scene.lock())
        scene->receiver().OnLayerChanged(CComBSTR(m_name).get(), m_visible);
}

} // namespace Renderer
