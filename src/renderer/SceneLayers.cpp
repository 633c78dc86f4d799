/*
 * Turns layers expressions into rules, applies them to the layers at hand and keeps them in the
 * state. Changes are made under the lock and collected, then reported after it is released, so
 * that a receiver can call back.
 */
#include "renderer/Scene.h"
#include "renderer/scene/SceneState.h"

using namespace Renderer;

namespace {

using Layers = std::vector<CComPtr<Layer>>;

/// Gives each layer the visibility that `wanted` answers for it; returns those that changed. Needs the lock.
template <class Wanted>
Layers change(const Page& page, Wanted wanted)
{
    Layers changed;
    for (const CComPtr<Layer>& layer : page.layers.values()) {
        if (layer->setVisible(wanted(*layer)))
            changed.push_back(layer);
    }
    return changed;
}

Layers adopt(SceneState& scene, const LayerRules& rules)
{
    const std::scoped_lock lock(scene.mutex);
    scene.layerRules.add(rules);
    // Just the new rules are applied here. A layer they say nothing about keeps its present
    // visibility.
    return change(scene.page,
                  [&](const Layer& layer) { return rules.visibilityOf(layer.name()).value_or(layer.visible()); });
}

void report(const Layers& changed)
{
    for (const CComPtr<Layer>& layer : changed)
        layer->reportChange();
}

} // namespace

HRESULT EVarnScene::AddLayersExpression(BSTR expression, bool off, bool exclusive)
{
    LayerRules rules;
    // Comes before the named items, which override it: with `off` false, every layer is hidden and
    // the named ones are shown.
    if (exclusive && expression)
        rules.setEveryLayer(off);
    // The rules are still local, so a bad expression leaves the scene as it was.
    if (!rules.add(bstrView(expression), off))
        return E_INVALIDARG;
    report(adopt(*m_state, rules));
    return S_OK;
}

HRESULT EVarnScene::ApplyLayersExpression(BSTR expression, bool quietly)
{
    LayerRules rules;
    if (!rules.add(bstrView(expression), false))
        return E_INVALIDARG;
    const Layers changed = adopt(*m_state, rules);
    if (!quietly)
        report(changed);
    return S_OK;
}

void EVarnScene::ClearLayersExpressions()
{
    std::unique_lock lock(m_state->mutex);
    m_state->layerRules = LayerRules();
    const Layers changed = change(m_state->page, [](const Layer& layer) { return layer.definedVisible(); });
    // The list holds its own references, so the layers outlive the lock until they are reported.
    lock.unlock();
    report(changed);
}
