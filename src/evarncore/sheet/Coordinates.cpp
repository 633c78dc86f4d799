#include "evarncore/requests/CoordinateSpaces.h"
#include "evarncore/requests/PointArray.h"
#include "evarncore/sheet/ZrEVarnSectionImp.h"
#include "renderer/Canvas.h"

#include <algorithm>

namespace {

/// Lends the scene of a display canvas to a selection canvas of the same size, for as long as it lives.
class LentScene
{
public:
    LentScene(EVarnScene& scene, EVarnDisplayCanvas& display, EVarnSelectCanvas& borrower) noexcept
        : m_scene(scene), m_display(display), m_borrower(borrower), m_selectionState(display.GetSelectionState())
    {
        borrower.SetSize(display.Width(), display.Height());
        borrower.SetScene(&scene);
    }
    LentScene(const LentScene&) = delete;
    LentScene& operator=(const LentScene&) = delete;
    ~LentScene()
    {
        m_borrower.SetScene(nullptr);
        m_display.SetScene(&m_scene);
        m_display.SetSelectionState(m_selectionState);
    }

private:
    EVarnScene& m_scene;
    EVarnDisplayCanvas& m_display;
    EVarnSelectCanvas& m_borrower;
    std::uint32_t m_selectionState;
};

} // namespace

EVarnDisplayCanvas* ZrEVarnSectionImp::_idleCanvas() const
{
    EVarnDisplayCanvas* canvas = m_scene ? m_scene->GetDisplayCanvas() : nullptr;
    return canvas && !canvas->IsBusy() ? canvas : nullptr;
}

HRESULT ZrEVarnSectionImp::transformPoint(std::int32_t fromSpace, const double* input, std::int32_t toSpace,
                                          double* output)
{
    const auto from = coordinateSpaceOf(fromSpace);
    const auto to = coordinateSpaceOf(toSpace);
    if (!from || !to || !input || !output)
        return E_INVALIDARG;
    if (!_idleCanvas())
        return E_FAIL;

    std::array<double, 3> values{};
    std::copy_n(input, dimensionsOf(*from), values.begin());
    const auto point = convertPoint(*m_scene, *from, {values[0], values[1], values[2]}, *to);
    if (!point)
        return E_FAIL;
    values = {point->x, point->y, point->z};
    std::copy_n(values.begin(), dimensionsOf(*to), output);
    return S_OK;
}

HRESULT ZrEVarnSectionImp::transformCoordinate(std::int32_t fromSpace, double x, double y, double z,
                                               std::int32_t toSpace, VARIANT* outX, VARIANT* outY, VARIANT* outZ)
{
    if (!outX || !outY || !outZ)
        return E_INVALIDARG;
    const std::array input{x, y, z};
    std::array<double, 3> output{};
    const HRESULT result = transformPoint(fromSpace, input.data(), toSpace, output.data());
    if (SUCCEEDED(result)) {
        *outX = CComVariant(output[0]);
        *outY = CComVariant(output[1]);
        *outZ = CComVariant(output[2]);
    }
    return result;
}

HRESULT ZrEVarnSectionImp::transformPointArrays(VARIANT* input, VARIANT* output)
{
    return guarded([&] {
        PointArray source(input);
        PointArray target(output);
        source.settleSpace();
        target.settleSpace();
        const std::int32_t from = source.space();
        const std::int32_t to = target.space();

        PointArray::Values converted{};
        throwIfFailed(transformPoint(from, source.read().data(), to, converted.data()));
        target.write(converted);
        return S_OK;
    });
}

HRESULT ZrEVarnSectionImp::paperToScreen(double* x, double* y)
{
    if (!x || !y)
        return E_INVALIDARG;
    if (!m_scene)
        return E_FAIL;
    const EVarnPixel pixel = m_scene->PaperToScreen({*x * kRendererUnitsPerPaperUnit, *y * kRendererUnitsPerPaperUnit});
    *x = pixel.x;
    *y = pixel.y;
    return S_OK;
}

HRESULT ZrEVarnSectionImp::screenToPaper(double* x, double* y)
{
    if (!x || !y)
        return E_INVALIDARG;
    if (!m_scene)
        return E_FAIL;
    const EVarnPoint paper = m_scene->ScreenToPaper({truncateToPixel(*x), truncateToPixel(*y)});
    *x = paper.x / kRendererUnitsPerPaperUnit;
    *y = paper.y / kRendererUnitsPerPaperUnit;
    return S_OK;
}

HRESULT ZrEVarnSectionImp::selectObjectAt(std::int32_t x, std::int32_t y, IZrPageObjectNode3** node,
                                          EVarnSelectCanvas* canvas)
{
    if (!m_scene)
        return S_FALSE;
    if (!node || !canvas)
        return E_INVALIDARG;
    EVarnDisplayCanvas* display = _idleCanvas();
    if (!display)
        return E_FAIL;

    const LentScene lent(*m_scene, *display, *canvas);
    const CComPtr<IZrPageObjectNode3> found = canvas->SelectObject(x, y);
    if (!found)
        return S_FALSE;
    found.assignTo(node);
    return S_OK;
}
