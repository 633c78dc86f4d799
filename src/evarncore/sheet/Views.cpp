#include "evarncore/EVarnCoreUtil.h"
#include "evarncore/messages/SectionMessages.h"
#include "evarncore/requests/Corners.h"
#include "evarncore/requests/ViewString.h"
#include "evarncore/sheet/Bag.h"
#include "evarncore/sheet/ZrEVarnSectionImp.h"
#include "platform/com/Activation.h"
#include "renderer/Canvas.h"

namespace {

/// Empty when it cannot be read. Throws ComError when memory runs out for it: that is no sign of a view without a name,
/// which alone is told by its corners.
CComBSTR nameOf(IZrPageView2& view)
{
    CComBSTR name;
    const HRESULT read = view.get_Name(name.put());
    if (read == E_OUTOFMEMORY)
        throw ComError(read);
    return SUCCEEDED(read) ? std::move(name) : CComBSTR();
}

bool isOfKind(IZrPageView2& view, ZrViewKind wanted)
{
    ZrViewKind kind{};
    return SUCCEEDED(view.get_Kind(&kind)) && kind == wanted;
}

/// Null without a view.
CComBSTR viewStringOf(IZrPageView2* view)
{
    if (!view)
        return {};
    CComBSTR name = nameOf(*view);
    return name.empty() ? CComBSTR(ViewString::of(cornersOf(*view)).view()) : std::move(name);
}

void refreshCanvas(const EVarnScene& scene)
{
    if (EVarnDisplayCanvas* canvas = scene.GetDisplayCanvas())
        canvas->Refresh();
}

} // namespace

HRESULT ZrEVarnSectionImp::setView(IUnknown* view)
{
    return guarded([&] { return _setView(view); });
}

HRESULT ZrEVarnSectionImp::_setView(IUnknown* object)
{
    const auto view = queryInterface<IZrPageView2>(object);
    if (!view)
        return E_FAIL;
    const CComBSTR name = nameOf(*view);
    EVarnBox paper;
    bool shown = false;
    {
        // The view may be the section's own, which the loader's thread changes under this lock.
        const auto state = m_view.lock();
        paper = cornersOf(*view);
        shown = isOfKind(*view, ZrViewKind::kExtents);
        state->current = view;
        // Only a rectangle goes to the scene; a view of another kind brings no report that could be its own.
        state->fromHost |= shown && !name.empty();
    }
    if (shown) {
        // A rectangle that the scene does not show brings no report of it, so the next report is the scene's own.
        if (!_expectScene() || FAILED(m_scene->SetViewFromPaper(paper.lower, paper.upper, name.get())))
            m_view.lock()->fromHost = false;
        // A handler of the view that the scene reports may have destroyed the scene.
        if (m_scene)
            refreshCanvas(*m_scene);
    }
    return S_OK;
}

HRESULT ZrEVarnSectionImp::setViewFromExtents(double x1, double y1, double x2, double y2)
{
    if (!(x2 > x1 && y2 > y1))
        return E_INVALIDARG;
    return guarded([&] {
        CComPtr<IZrPageView2> view;
        if (FAILED(createInstance(CLSID_ZrPageView, view)))
            return E_OUTOFMEMORY;
        throwIfFailed(view->Set(ZrViewKind::kExtents, x1, y1, x2, y2, nullptr));
        _setView(view.get());
        return S_OK;
    });
}

HRESULT ZrEVarnSectionImp::queryCurrentView(IDispatch** view)
{
    if (!emptied(view))
        return E_INVALIDARG;
    const CComPtr<IZrPageView2> current = m_view.lock()->current;
    return current ? current.copyTo(view) : S_FALSE;
}

HRESULT ZrEVarnSectionImp::getViewString(BSTR* view)
{
    return answer(view, [&] { return viewStringOf(m_view.lock()->current.get()).detach(); });
}

HRESULT ZrEVarnSectionImp::setViewString(BSTR view)
{
    return guarded([&] { return _setViewString(bstrView(view)); });
}

HRESULT ZrEVarnSectionImp::_setViewString(std::u16string_view text)
{
    if (FAILED(_applyViewString(text)) || !m_scene)
        return E_FAIL;
    refreshCanvas(*m_scene);
    return S_OK;
}

HRESULT ZrEVarnSectionImp::_applyViewString(std::u16string_view text)
{
    if (const auto known = itemByKey(bagItem(m_bag, EVarnCoreUtil::kVIEWS).get(), text)) {
        // A view known only by its name is one that the scene was handed below and has not found in the drawing.
        const auto view = known.as<IZrPageView2>();
        if (!view || !isOfKind(*view, ZrViewKind::kByName))
            return _setView(known.get());
    }
    if (const std::optional<EVarnBox> paper = ViewString::rectangleIn(text))
        return _expectScene() ? m_scene->SetViewFromPaper(paper->lower, paper->upper, u"") : E_FAIL;

    if (m_scene) {
        CComPtr<IZrPageView2> named;
        throwIfFailed(createInstance(CLSID_ZrPageView, named));
        throwIfFailed(named->Set(ZrViewKind::kByName, 0, 0, 0, 0, CComBSTR(text).get()));
        m_scene->AddView(named.get());
    }
    return S_FALSE;
}

void ZrEVarnSectionImp::refreshViews()
{
    ignoringFailure([&] {
        const auto views = bagItem(m_bag, EVarnCoreUtil::kVIEWS);
        for (std::int32_t index = 1; index <= countOf(views.get());) {
            const auto view = itemAt<IZrPageView2>(*views, index);
            if (view && isOfKind(*view, ZrViewKind::kByName) && SUCCEEDED(views->Remove(index)))
                continue;
            if (view)
                view->Refresh();
            ++index;
        }
    });
}

HRESULT ZrEVarnSectionImp::_onViewChanged(ZrViewKind kind, double x1, double y1, double x2, double y2, BSTR name)
{
    CComBSTR text(bstrView(name));
    const auto known =
        text.empty() ? nullptr : itemByKey<IZrPageView2>(bagItem(m_bag, EVarnCoreUtil::kVIEWS).get(), text.view());
    HRESULT result = S_OK;
    {
        const auto state = m_view.lock();
        if (state->fromHost) {
            state->fromHost = false;
        } else if (known) {
            state->current = known;
        } else {
            if (!state->sceneView)
                result = createInstance(CLSID_ZrPageView, state->sceneView);
            if (SUCCEEDED(result))
                result = state->sceneView->Set(kind, x1, y1, x2, y2, nullptr);
            if (SUCCEEDED(result))
                state->current = state->sceneView;
        }
        if (text.empty())
            text = viewStringOf(state->current.get());
    }
    if (!text.empty())
        dispatch(SetEVarnViewMessage(text.get()));
    return result;
}
