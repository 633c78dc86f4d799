/*
 * Records how a scene is to be coloured, without taking the scene's mutex. Swaps go to the base
 * plane, while the mode and the single colours are kept in the state itself.
 */
#include "renderer/Scene.h"
#include "renderer/scene/SceneState.h"

void EVarnScene::SetBlackAndWhite()
{
    m_state->colorMode = EVarnColorMode::kBlackAndWhite;
}

void EVarnScene::SetGrayScale()
{
    m_state->colorMode = EVarnColorMode::kGrayScale;
}

void EVarnScene::SetClearScale()
{
    m_state->colorMode = EVarnColorMode::kClearScale;
}

void EVarnScene::SwapColors(std::uint32_t from, std::uint32_t to)
{
    m_state->basePlane.SwapColors(from, to);
}

void EVarnScene::RestoreColors(bool resetMode)
{
    m_state->basePlane.RestoreColors(resetMode);
    // Without the flag, a grey scene stays grey after its swaps are undone.
    if (resetMode)
        m_state->colorMode = EVarnColorMode::kFullColor;
}

void EVarnScene::SetDisplayColor(EVarnDisplayColor which, COLORREF color)
{
    // The enumerator is the index, and at() throws for a value outside the table.
    m_state->displayColors.at(static_cast<std::size_t>(which)) = color;
}

void EVarnScene::NotifyPaperColor(COLORREF color)
{
    // Stored before the report, so a receiver that calls Inspect() sees the new colour.
    m_state->paperColor = color;
    m_state->receiver().OnPaperColorChanged(color);
}

CComPtr<IZrPageLayer2> EVarnScene::GetPaperLayer() const
{
    return m_state->paperLayer;
}

EVarnOverlay* EVarnScene::GetOverlay(std::uint32_t index) const
{
    return index == 0 && m_state->hasOverlay ? &m_state->overlay : nullptr;
}
