/*
 * Hands out a paper's size, and takes over size and colour from the package's paper object.
 */
#include "host/pageobjects/Paper.h"

#include "gvz/package/Paper.h"

namespace Host {

HRESULT Paper::GetSize(double* width, double* height)
{
    return m_fields.with([&](const Fields& paper) {
        const HRESULT result = returnValue(width, paper.width);
        return FAILED(result) ? result : returnValue(height, paper.height);
    });
}

HRESULT Paper::SetPackagePaper(VARIANT paper)
{
    const auto* source = referencedObject<const GVZToolkit::GVZPaper>(paper);
    if (!source)
        return E_INVALIDARG;
    return m_fields.with([&](Fields& fields) {
        fields.width = source->width();
        fields.height = source->height();
        // COLORREF keeps red in its lowest byte, so a package's 0xFF0000 for red becomes 0x0000FF.
        fields.ownColor = exchangeRedAndBlue(source->color());
        return S_OK;
    });
}

} // namespace Host
