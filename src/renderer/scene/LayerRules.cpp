#include "renderer/scene/LayerRules.h"

namespace Renderer {
namespace {

bool take(std::u16string_view& rest, char16_t mark) noexcept
{
    const bool found = rest.starts_with(mark);
    if (found)
        rest.remove_prefix(1);
    return found;
}

std::optional<std::u16string_view> takeCountedName(std::u16string_view& rest) noexcept
{
    std::size_t length = 0;
    for (; !rest.empty() && rest.front() >= u'0' && rest.front() <= u'9' && length < rest.size(); rest.remove_prefix(1))
        length = length * 10 + (rest.front() - u'0');
    if (!take(rest, u':') || length > rest.size())
        return std::nullopt;
    const std::u16string_view name = rest.substr(0, length);
    rest.remove_prefix(length);
    return name;
}

} // namespace

bool LayerRules::add(std::u16string_view expression, bool inverted)
{
    while (!expression.empty()) {
        const bool on = take(expression, u'+');
        if (!on && !take(expression, u'-'))
            return false;
        if (take(expression, u'*'))
            setEveryLayer(on != inverted);
        else if (const auto name = takeCountedName(expression))
            m_named[std::u16string(*name)] = on != inverted;
        else
            return false;
    }
    return true;
}

void LayerRules::add(const LayerRules& later)
{
    if (later.m_everyLayer)
        setEveryLayer(*later.m_everyLayer);
    for (const auto& [name, visible] : later.m_named)
        m_named[name] = visible;
}

void LayerRules::setEveryLayer(bool visible) noexcept
{
    m_everyLayer = visible;
    m_named.clear();
}

std::optional<bool> LayerRules::visibilityOf(std::u16string_view layer) const
{
    const auto named = m_named.find(layer);
    return named != m_named.end() ? named->second : m_everyLayer;
}

} // namespace Renderer
