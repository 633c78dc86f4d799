/*
 * Changes the colours in which a sheet, its paper and its links are shown. Modes and swaps go
 * through _recolor(), which redraws after the change. The display colours and the two link flags
 * are kept in members, so they can be set before there is a scene and applied again when the paper
 * changes. The paper and link methods call one another through _reapplyLinks(), so the order in
 * which they set the flags matters.
 */
#include "evarncore/EVarnCoreUtil.h"
#include "evarncore/requests/ContrastColor.h"
#include "evarncore/sheet/Bag.h"
#include "evarncore/sheet/ZrEVarnSectionImp.h"
#include "pageobjects/Link.h"
#include "renderer/Canvas.h"
#include "renderer/Overlay.h"

#include <new>

namespace {

/// 0xAARRGGBB, opaque. Throws ComError for a value that is no colour.
std::uint32_t argbOf(OLE_COLOR color)
{
    constexpr std::uint32_t kOpaque = 0xFF000000;
    COLORREF translated = 0;
    // Resolves system colours to plain ones first. A COLORREF has red in its low byte, so red,
    // 0x000000FF, becomes 0xFFFF0000 after the exchange.
    throwIfFailed(OleTranslateColor(color, nullptr, &translated));
    return kOpaque | exchangeRedAndBlue(translated);
}

/// Throws ComError for a paper that does not offer it.
CComPtr<IZrPaperColor> colorsOf(const CComPtr<IZrPaper>& paper)
{
    auto colors = paper.as<IZrPaperColor>();
    if (!colors)
        throw ComError(E_NOINTERFACE);
    return colors;
}

COLORREF ownColorOf(const CComPtr<IZrPaper>& paper)
{
    COLORREF color = 0;
    throwIfFailed(colorsOf(paper)->get_OwnColor(&color));
    return color;
}

/// Writes the colour to the paper, and returns the one that is meant.
COLORREF chooseColor(const CComPtr<IZrPaper>& paper, COLORREF color)
{
    // Without a paper nothing is written, and white is what the scene is told.
    if (!paper)
        return RGB(255, 255, 255);
    // kOwnPaperColor is a marker and not a colour to draw with, so the paper's own colour is
    // looked up and written in its place.
    const COLORREF chosen = color == kOwnPaperColor ? ownColorOf(paper) : color;
    throwIfFailed(colorsOf(paper)->put_Color(chosen));
    return chosen;
}

/// For a step of a request that the request cannot be met without: memory that runs out for it throws, so that the
/// request does not answer as if it were met.
void require(HRESULT step)
{
    // Other failures are dropped on purpose: the request goes on without that step.
    if (step == E_OUTOFMEMORY)
        throw std::bad_alloc();
}

} // namespace

template <class Change>
HRESULT ZrEVarnSectionImp::_recolor(Change&& change)
{
    // S_FALSE says that there was nothing to recolour, which callers that test with FAILED() take
    // as success.
    if (!m_scene)
        return S_FALSE;
    return guarded([&] {
        std::invoke(change, *m_scene);
        redraw();
        return S_OK;
    });
}

HRESULT ZrEVarnSectionImp::setBlackAndWhite()
{
    return _recolor(&EVarnScene::SetBlackAndWhite);
}

HRESULT ZrEVarnSectionImp::setClearScale()
{
    return _recolor(&EVarnScene::SetClearScale);
}

HRESULT ZrEVarnSectionImp::setGrayScale()
{
    return _recolor(&EVarnScene::SetGrayScale);
}

HRESULT ZrEVarnSectionImp::swapColors(OLE_COLOR from, OLE_COLOR to)
{
    return _recolor([&](EVarnScene& scene) {
        // Both colours are converted before anything is changed, so an invalid `to` leaves scene
        // and overlay as they were.
        const EVarnColorSwap swap{argbOf(from), argbOf(to)};
        scene.SwapColors(swap.from, swap.to);
        if (EVarnOverlay* overlay = scene.GetOverlay(0))
            overlay->SwapColors(swap.from, swap.to);
    });
}

HRESULT ZrEVarnSectionImp::restoreColors(bool resetMode)
{
    return _recolor([&](EVarnScene& scene) {
        scene.RestoreColors(resetMode);
        if (EVarnOverlay* overlay = scene.GetOverlay(0))
            overlay->RestoreColors(resetMode);
    });
}

HRESULT ZrEVarnSectionImp::setColor1(COLORREF color)
{
    // The colour is stored even without a scene; setPaperColor() sends it once there is one.
    return _showDisplayColor(EVarnDisplayColor::kColor1, m_color1 = color);
}

HRESULT ZrEVarnSectionImp::setColor2(COLORREF color)
{
    return _showDisplayColor(EVarnDisplayColor::kColor2, m_color2 = color);
}

HRESULT ZrEVarnSectionImp::setColor3(COLORREF color)
{
    return _showDisplayColor(EVarnDisplayColor::kColor3, m_color3 = color);
}

HRESULT ZrEVarnSectionImp::_showDisplayColor(EVarnDisplayColor which, COLORREF color)
{
    if (m_scene)
        m_scene->SetDisplayColor(which, color);
    return S_OK;
}

HRESULT ZrEVarnSectionImp::setPaperColor(COLORREF color, bool showPaper, COLORREF background)
{
    return guarded([&] {
        // The paper takes its colour before the check for a scene, so S_FALSE can still mean that
        // the paper was changed.
        const COLORREF paperColor = chooseColor(m_paper, color);
        if (!m_scene)
            return S_FALSE;
        _showDisplayColor(EVarnDisplayColor::kColor2, m_color2);
        _showDisplayColor(EVarnDisplayColor::kColor1, m_color1);
        m_scene->NotifyPaperColor(paperColor);
        _showDisplayColor(EVarnDisplayColor::kColor3, m_color3);
        _reapplyLinks();

        EVarnDisplayCanvas* canvas = _idleCanvas();
        if (!canvas)
            return E_FAIL;
        if (const auto layer = m_scene->GetPaperLayer())
            layer->put_Visible(variantBool(showPaper));
        // A visible paper lies on the background colour. With the paper hidden, the canvas takes
        // the paper's colour instead.
        canvas->SetBackgroundColor(showPaper ? background : paperColor);

        if (!m_paper)
            return S_FALSE;
        if (m_scene->GetPaper() != m_paper)
            m_scene->SetPaper(m_paper.get(), true);
        return S_OK;
    });
}

HRESULT ZrEVarnSectionImp::applyPaperColorContrast()
{
    return guarded([&] {
        COLORREF chosen = kOwnPaperColor;
        if (m_paper)
            throwIfFailed(m_paper->get_Color(&chosen));
        // Reached with the marker when there is no paper, or when the paper reports it. The
        // colours are then left alone, without even a restore.
        if (chosen == kOwnPaperColor)
            return S_FALSE;

        // Swaps work on the colours as they stand, so those of an earlier call must be undone
        // first. The links come next, because highlighting them changes the scene's colours too.
        restoreColors(true);
        _reapplyLinks();
        const COLORREF own = ownColorOf(m_paper);
        if (chosen == own)
            return S_OK;
        // A colour of the desktop's or a palette's index has no channels here to stand out against, and fails to swap.
        const COLORREF contrast = contrastColorOf(chosen);
        // Contents in the paper's new colour would vanish, so they move to the contrast; then
        // contents in the own colour take the chosen one. For black chosen on a white paper, black
        // becomes (254, 255, 255) and white becomes black. Were the contrast equal to the own
        // colour, the second swap would also catch what the first had just moved, so it is left
        // out.
        HRESULT swapped = swapColors(chosen, contrast);
        if (SUCCEEDED(swapped) && contrast != own)
            swapped = swapColors(own, chosen);
        return FAILED(swapped) ? swapped : S_OK;
    });
}

HRESULT ZrEVarnSectionImp::showLinks(bool shown)
{
    // Set before the bag is asked, so the wish is kept for _reapplyLinks() even when the lookup
    // fails.
    m_linksShown = shown;
    return guarded([&] {
        const auto links = bagItem(m_bag, EVarnCoreUtil::kLINKS, BagFailure::kThrown);
        for (const auto& link : itemsOf<IZrPageLink>(links.get())) {
            if (shown)
                link->Show();
            else
                link->Hide();
        }
        return S_OK;
    });
}

HRESULT ZrEVarnSectionImp::highlightLinks(bool highlighted)
{
    const HRESULT result = guarded([&] {
        // A sheet without links keeps its colours, but the flag below is still set. A bag that
        // fails to answer counts as having none.
        if (!m_scene || countOf(bagItem(m_bag, EVarnCoreUtil::kLINKS).get()) == 0)
            return S_OK;
        if (highlighted) {
            restoreColors(true);
            // A handler of the redraw may have destroyed the scene.
            if (m_scene)
                m_scene->SetClearScale();
            require(showLinks(true));
        } else {
            // Must come before the contrast, which calls _reapplyLinks(). m_linksHighlighted may
            // still be true at that point, and only m_linksShown being false by now keeps the
            // links from being highlighted again.
            require(showLinks(false));
            require(applyPaperColorContrast());
        }
        return S_OK;
    });
    // Set whatever the result, and last, so the steps above still see the former state.
    m_linksHighlighted = highlighted;
    return result;
}

void ZrEVarnSectionImp::_reapplyLinks()
{
    // highlightLinks(true) also shows the links, so one call is enough here. In the other case
    // only their visibility is applied again.
    if (m_linksShown && m_linksHighlighted)
        require(highlightLinks(true));
    else
        require(showLinks(m_linksShown));
}
