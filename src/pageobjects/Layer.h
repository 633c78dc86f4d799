#pragma once

#include "platform/com/Variant.h"

struct IZrPageLayer : IDispatch
{
    COM_INTERFACE(IZrPageLayer, IDispatch, "{AFE639F9-6FB7-4B93-B6FF-0EBB206C61DD}");

    virtual HRESULT get_Name(BSTR* name) = 0;
    virtual HRESULT get_Visible(VARIANT_BOOL* visible) = 0;
};

struct IZrPageLayer2 : IZrPageLayer
{
    COM_INTERFACE(IZrPageLayer2, IZrPageLayer, "{3E0F5A52-9B7C-4D1E-8A36-C41D7B20E9F4}");

    virtual HRESULT put_Visible(VARIANT_BOOL visible) = 0;
};

inline constexpr CLSID CLSID_ZrLayersConverter = guidOf("{73C22FA1-0C92-4A56-B330-6EEEFE216E23}");

/// Translates layers expressions.
///
/// As people write one, its items are separated by ","; an item is "*" for every layer or a name, with "\!" in front
/// for hidden; and a backslash takes the character after it literally:   \!*,Walls,Doors\, inner
/// In the scene's form an item is "+" or "-", then "*" or a counted name: -*+5:Walls+12:Doors, inner
struct IZrLayersConverter : WithUnusedSlots<IDispatch, 6>
{
    COM_INTERFACE(IZrLayersConverter, IDispatch, "{30FC98FC-8E7C-4B33-B780-45FE45CB5DFE}");

    virtual HRESULT ToSceneExpression(BSTR expression, BSTR* converted) = 0;
    COM_UNUSED_SLOT(14);
    COM_UNUSED_SLOT(15);
    /// The item that names just this layer.
    virtual HRESULT QuoteLayerName(BSTR name, BSTR* quoted) = 0;
};
