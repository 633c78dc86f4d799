#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace Renderer {

/// What a run of layers expressions says of any layer. Of the items that cover a layer, the last one counts.
class LayerRules
{
public:
    /// Adds the items of an expression in the scene's form, each as its opposite with `inverted`. False at the first
    /// item that is malformed.
    bool add(std::u16string_view expression, bool inverted);
    void add(const LayerRules& later);
    void setEveryLayer(bool visible) noexcept;

    /// Nothing when no item covers the layer.
    std::optional<bool> visibilityOf(std::u16string_view layer) const;

private:
    std::optional<bool> m_everyLayer;
    std::map<std::u16string, bool, std::less<>> m_named;
};

} // namespace Renderer
