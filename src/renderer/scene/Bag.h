#pragma once

#include "pageobjects/Collection.h"

#include <array>
#include <string_view>

namespace Renderer {

/// The collections in the section's bag, through which the host reaches a scene's page objects.
class Bag
{
public:
    enum class List
    {
        kLayers,
        kViews,
        kLinks,
        kObjectNodes,
    };

    /// Without a bag nothing is listed.
    explicit Bag(IDispatch* bag) : m_bag(queryInterface<IZrCollection>(bag)) {}

    HRESULT makeLists();
    /// Takes the place of the item that has the same key. Throws ComError.
    void add(List list, IDispatch* item, std::u16string_view key = {});
    bool holds(List list, std::u16string_view key) const;
    void emptyLists();

private:
    static constexpr std::array<std::u16string_view, 4> kNames{u"LAYERS", u"VIEWS", u"LINKS", u"OBJECTNODES"};

    IZrCollection& open(std::size_t index);

    CComPtr<IZrCollection> m_bag;
    std::array<CComPtr<IZrCollection>, kNames.size()> m_lists;
};

} // namespace Renderer
