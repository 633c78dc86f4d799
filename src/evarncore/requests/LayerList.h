#pragma once

#include "pageobjects/Collection.h"
#include "pageobjects/Layer.h"

#include <string>
#include <vector>

/// The layers of a sheet at one moment, written as the texts that the host asks for. Those throw ComError when the
/// converter cannot quote a name.
class LayerList
{
public:
    /// Null is a sheet without layers. Items that are no layers, or cannot be read, are left out. Throws std::bad_alloc
    /// when memory runs out for reading one.
    explicit LayerList(IZrCollection* layers);

    /// S_OK, or the first failure that left a layer out.
    HRESULT result() const noexcept { return m_result; }

    /// The quoted names of the visible or of the hidden layers, joined by ",".
    std::u16string names(bool visible, IZrLayersConverter& converter) const;
    /// The state of the majority as a wildcard, followed by the other layers.
    std::u16string expression(IZrLayersConverter& converter) const;

private:
    struct Layer
    {
        CComBSTR name;
        bool visible;
    };

    HRESULT read(IZrCollection& layers, std::int32_t index);
    void appendItems(std::u16string& text, bool visible, std::u16string_view mark, IZrLayersConverter& converter) const;

    std::vector<Layer> m_layers;
    HRESULT m_result = S_OK;
};
