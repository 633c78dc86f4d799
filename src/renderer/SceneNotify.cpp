/*
 * Answers each report with S_OK and does nothing else, so a receiver overrides just those it cares
 * about.
 */
#include "renderer/SceneNotify.h"

EVarnSceneNotify::EVarnSceneNotify() = default;

EVarnSceneNotify::~EVarnSceneNotify() = default;

HRESULT EVarnSceneNotify::OnProgress(std::uint32_t)
{
    return S_OK;
}

HRESULT EVarnSceneNotify::OnThumbnail(VARIANT)
{
    return S_OK;
}

HRESULT EVarnSceneNotify::OnSectionProperty(IZrProperty*)
{
    return S_OK;
}

HRESULT EVarnSceneNotify::OnLayerChanged(BSTR, bool)
{
    return S_OK;
}

HRESULT EVarnSceneNotify::OnViewChanged(ZrViewKind, double, double, double, double, BSTR)
{
    return S_OK;
}

HRESULT EVarnSceneNotify::OnK2dVisibility(std::uint32_t)
{
    return S_OK;
}

HRESULT EVarnSceneNotify::OnPaperColorChanged(COLORREF)
{
    return S_OK;
}

// A receiver that leaves this as it is learns of an unreadable stream only from the result of
// AddK2d() or AddImage().
HRESULT EVarnSceneNotify::OnError(std::uint32_t, VARIANT)
{
    return S_OK;
}

HRESULT EVarnSceneNotify::OnWarning(std::uint32_t, VARIANT)
{
    return S_OK;
}

HRESULT EVarnSceneNotify::OnBeginDraw(std::uint32_t, const EVarnRect*)
{
    return S_OK;
}

HRESULT EVarnSceneNotify::OnEndDraw(std::uint32_t)
{
    return S_OK;
}

// Also sent when the paper is set to null or cannot be measured.
HRESULT EVarnSceneNotify::OnPaperChanged()
{
    return S_OK;
}

HRESULT EVarnSceneNotify::OnDisablePageCache()
{
    return S_OK;
}
