/*
 * Takes a snapshot of a sheet's layers and writes it as text for the host. The constructor reads
 * name and visibility once, so later changes to the sheet do not show in the texts. Both texts go
 * through appendItems(), which picks the layers of one state and has the converter quote their
 * names.
 */
#include "evarncore/requests/LayerList.h"

#include <algorithm>
#include <new>

namespace {
constexpr std::u16string_view kHiddenMark = u"\\!";
constexpr char16_t kEveryLayer = u'*';
constexpr char16_t kSeparator = u',';
} // namespace

LayerList::LayerList(IZrCollection* layers)
{
    for (std::int32_t index = 1, count = countOf(layers); index <= count; ++index) {
        const HRESULT result = read(*layers, index);
        // A layer left out for want of memory would be answered for as if the sheet had none of that name.
        if (result == E_OUTOFMEMORY)
            throw std::bad_alloc();
        // Only the first failure is kept, and reading goes on, so one bad layer does not cost the
        // rest.
        if (FAILED(result) && SUCCEEDED(m_result))
            m_result = result;
    }
}

HRESULT LayerList::read(IZrCollection& layers, std::int32_t index)
{
    CComPtr<IDispatch> item;
    HRESULT result = layers.get_Item(CComVariant(index), item.put());
    const auto layer = item.as<IZrPageLayer>();
    // An item that was fetched but is no layer returns the success of get_Item(), so it is left
    // out without showing in result().
    if (result != S_OK || !layer)
        return result;

    VARIANT_BOOL visible = VARIANT_FALSE;
    CComBSTR name;
    result = layer->get_Visible(&visible);
    if (SUCCEEDED(result))
        result = layer->get_Name(name.put());
    if (SUCCEEDED(result))
        m_layers.push_back({std::move(name), visible != VARIANT_FALSE});
    return result;
}

std::u16string LayerList::names(bool visible, IZrLayersConverter& converter) const
{
    std::u16string text;
    appendItems(text, visible, u"", converter);
    return text;
}

std::u16string LayerList::expression(IZrLayersConverter& converter) const
{
    // With 2 of 3 layers visible, 4 > 3 gives "*" and then the hidden one behind the mark. A tie
    // of 1 in 2 gives 2 > 2, which is false, so the text is "\!*" and then the visible one.
    const bool mostlyVisible = 2 * std::ranges::count(m_layers, true, &Layer::visible) > std::ssize(m_layers);
    std::u16string text(mostlyVisible ? u"" : kHiddenMark);
    text += kEveryLayer;
    appendItems(text, !mostlyVisible, mostlyVisible ? kHiddenMark : u"", converter);
    return text;
}

void LayerList::appendItems(std::u16string& text, bool visible, std::u16string_view mark,
                            IZrLayersConverter& converter) const
{
    for (const Layer& layer : m_layers) {
        if (layer.visible != visible)
            continue;
        CComBSTR quoted;
        throwIfFailed(converter.QuoteLayerName(layer.name.get(), quoted.put()));
        // In expression() the wildcard is already there, so even the first layer gets a separator.
        if (!text.empty())
            text += kSeparator;
        text.append(mark).append(quoted.view());
    }
}
