#pragma once

#include "pageobjects/ObjectNode.h"
#include "platform/com/ComObject.h"
#include "renderer/SceneContents.h"
#include "renderer/scene/Layer.h"

#include <memory>
#include <mutex>

namespace Renderer {

class ObjectNode final : public ComObject<IZrPageObjectNode3, IZrHighlight>
{
public:
    using State = EVarnSceneContents::Node;

    /// `layer` may be null.
    ObjectNode(std::weak_ptr<SceneState> scene, CComPtr<Layer> layer, const State& state) noexcept;

    HRESULT get_K2dNumber(std::uint32_t* number) override { return returnValue(number, inspect().number); }
    HRESULT get_NodeID(std::int32_t* id) override { return returnValue(id, inspect().id); }
    /// E_UNEXPECTED once the scene is gone.
    HRESULT get_Extent(IDispatch** extent) override;
    HRESULT put_Flag(VARIANT_BOOL flag) override { return set(&State::flag, flag != VARIANT_FALSE); }
    HRESULT ShowStatusMark(std::uint32_t status, std::uint32_t type) override;
    HRESULT HideStatusMark(std::uint32_t, std::uint32_t) override { return ShowStatusMark(0, 0); }
    HRESULT PrepareFillForColorSwap() override { return set(&State::preparedForColorSwap, true); }
    HRESULT PrepareForGreyScale() override { return set(&State::preparedForGreyScale, true); }
    HRESULT put_Highlighted(VARIANT_BOOL on) override { return set(&State::highlighted, on != VARIANT_FALSE); }

    State inspect() const;
    HRESULT set(bool State::* flag, bool value);
    /// Grows the node's box to take in `k2d`.
    void cover(const EVarnBox& k2d);
    bool onHiddenLayer() const noexcept { return m_layer && !m_layer->visible(); }

private:
    std::weak_ptr<SceneState> m_scene;
    CComPtr<Layer> m_layer;
    mutable std::mutex m_mutex; // taken after the scene's, never before it
    State m_state;
};

} // namespace Renderer
