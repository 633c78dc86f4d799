#include "evarncore/EVarnCoreUtil.h"
#include "evarncore/requests/LayerList.h"
#include "evarncore/sheet/Bag.h"
#include "evarncore/sheet/ZrEVarnSectionImp.h"
#include "platform/com/Activation.h"

namespace {

/// Null when the host cannot make one. Running out of memory throws, so that a request is not dropped as if it were
/// met.
CComPtr<IZrLayersConverter> newConverter()
{
    CComPtr<IZrLayersConverter> converter;
    if (createInstance(CLSID_ZrLayersConverter, converter) == E_OUTOFMEMORY)
        throw std::bad_alloc();
    return converter;
}

/// Null without a converter.
CComBSTR inSceneForm(BSTR expression)
{
    CComBSTR converted;
    if (const auto converter = newConverter())
        throwIfFailed(converter->ToSceneExpression(expression, converted.put()));
    return converted;
}

HRESULT listNames(const CComPtr<IZrCollection>& bag, bool visible, BSTR* names)
{
    return guarded([&] {
        const auto converter = newConverter();
        if (!names || !converter)
            return E_FAIL;
        return returnText(names, LayerList(bagItem(bag, EVarnCoreUtil::kLAYERS).get()).names(visible, *converter));
    });
}

} // namespace

HRESULT ZrEVarnSectionImp::getHiddenLayers(BSTR* names)
{
    return listNames(m_bag, false, emptied(names));
}

HRESULT ZrEVarnSectionImp::getVisibleLayers(BSTR* names)
{
    return listNames(m_bag, true, emptied(names));
}

HRESULT ZrEVarnSectionImp::getLayersExpression(BSTR* expression)
{
    emptied(expression);
    return guarded([&] {
        const auto collection = bagItem(m_bag, EVarnCoreUtil::kLAYERS);
        if (countOf(collection.get()) == 0)
            return S_FALSE;
        const LayerList layers(collection.get());
        if (FAILED(layers.result()) || !expression)
            return layers.result();
        const auto converter = newConverter();
        return converter ? returnText(expression, layers.expression(*converter)) : E_FAIL;
    });
}

HRESULT ZrEVarnSectionImp::applyLayersExpression(BSTR expression)
{
    return guarded([&] { return _applyLayersExpression(expression); });
}

HRESULT ZrEVarnSectionImp::_applyLayersExpression(BSTR expression)
{
    if (!m_scene)
        return S_OK;
    if (const CComBSTR converted = inSceneForm(expression); converted.get())
        m_scene->ApplyLayersExpression(converted.get(), false);
    return S_OK;
}

HRESULT ZrEVarnSectionImp::addLayersExpressionOff(BSTR expression)
{
    return guarded([&] { return _addLayersExpression(expression, {.off = true}); });
}

HRESULT ZrEVarnSectionImp::addLayersExpressionOn(BSTR expression)
{
    return guarded([&] { return _addLayersExpression(expression, {.off = false}); });
}

HRESULT ZrEVarnSectionImp::addLayersExpressionOffEx(BSTR expression)
{
    return guarded([&] { return _addLayersExpression(expression, {.off = true, .exclusive = true}); });
}

HRESULT ZrEVarnSectionImp::addLayersExpressionOnEx(BSTR expression)
{
    return guarded([&] { return _addLayersExpression(expression, {.off = false, .exclusive = true}); });
}

HRESULT ZrEVarnSectionImp::_addLayersExpression(BSTR expression, LayersEffect effect)
{
    if (!m_scene)
        return E_FAIL;
    m_scene->AddLayersExpression(inSceneForm(expression).get(), effect.off, effect.exclusive);
    return S_OK;
}

HRESULT ZrEVarnSectionImp::clearLayersExpressions()
{
    if (!m_scene)
        return E_FAIL;
    return guarded([&] {
        m_scene->ClearLayersExpressions();
        return S_OK;
    });
}
