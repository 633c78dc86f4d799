/*
 * Stores a view's rectangle, kind and name in one step, and orders its corners on request.
 */
#include "host/pageobjects/PageView.h"

namespace Host {

HRESULT PageView::Set(ZrViewKind kind, double x1, double y1, double x2, double y2, BSTR name)
{
    return m_fields.with([&](Fields& view) {
        view = {kind, x1, y1, x2, y2, std::u16string(bstrView(name))};
        return S_OK;
    });
}

// Set() keeps the corners as given; x1 = 8 and x2 = 3 become 3 and 8 here.
HRESULT PageView::Refresh()
{
    return m_fields.with([](Fields& view) {
        if (view.x1 > view.x2)
            std::swap(view.x1, view.x2);
        if (view.y1 > view.y2)
            std::swap(view.y1, view.y2);
        return S_OK;
    });
}

} // namespace Host
