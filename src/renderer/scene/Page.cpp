#include "renderer/scene/Page.h"

#include <algorithm>

namespace Renderer {

CComPtr<ObjectNode> Page::nodeAt(const EVarnPoint& k2d) const
{
    const auto isHit = [&](const CComPtr<ObjectNode>& node) {
        const ObjectNode::State state = node->inspect();
        return state.k2d.contains(k2d) && !node->onHiddenLayer() && !hiddenGraphics.contains(state.number);
    };
    const auto topmost = std::find_if(nodes.values().rbegin(), nodes.values().rend(), isHit);
    return topmost == nodes.values().rend() ? nullptr : *topmost;
}

void Page::inspect(EVarnSceneContents& contents) const
{
    contents.fonts = fonts;
    for (const auto& [number, graphic] : graphics) {
        auto& list = graphic.isImage ? contents.images : contents.streams;
        list.emplace_back(graphic.facts).visible = !hiddenGraphics.contains(number);
    }
    for (const CComPtr<Layer>& layer : layers.values())
        contents.layers.push_back({layer->name(), layer->visible()});
    contents.views = views.values();
    for (const CComPtr<Link>& link : links)
        contents.links.push_back(link->inspect());
    for (const CComPtr<ObjectNode>& node : nodes.values())
        contents.nodes.push_back(node->inspect());
    contents.pageEnded = ended;
}

} // namespace Renderer
