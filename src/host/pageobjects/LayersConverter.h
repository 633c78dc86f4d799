/*
 * Declares a COM object without state that converts layer expressions and quotes the names in
 * them.
 */
#pragma once

#include "pageobjects/Layer.h"
#include "platform/com/ComObject.h"

namespace Host {

class LayersConverter final : public ComObject<IZrLayersConverter>
{
public:
    HRESULT ToSceneExpression(BSTR expression, BSTR* converted) override;
    HRESULT QuoteLayerName(BSTR name, BSTR* quoted) override;
};

} // namespace Host
