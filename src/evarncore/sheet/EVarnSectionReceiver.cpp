#include "evarncore/sheet/EVarnSectionReceiver.h"

#include "evarncore/messages/DisablePageCacheMessage.h"
#include "evarncore/messages/ProblemMessages.h"
#include "evarncore/messages/SectionMessages.h"
#include "evarncore/sheet/ZrEVarnSectionImp.h"
#include "gvz/package/Property.h"
#include "gvzcore/ansi/NumberText.h"
#include "pageobjects/Property.h"
#include "renderer/Scene.h"

namespace {

/// Properties of this category describe the drawing from which a classic sheet was converted.
constexpr char16_t kClassicCategory[] = u"Classic";
constexpr char16_t kSupportedStreamVersion[] = u"06.01";

GVZString textOf(IZrProperty& property, HRESULT (IZrProperty::*getter)(BSTR*))
{
    CComBSTR text;
    throwIfFailed((property.*getter)(text.put()));
    return text.view();
}

/// With the code that complains of the stream's version, the scene's detail is that version.
std::unique_ptr<MessageTextDetail> describe(const VARIANT& detail, bool isVersion)
{
    if (!isVersion)
        return EVarnSectionReceiver::_makeMessageDetail(detail);
    return std::make_unique<MessageTextDetail>(u"K2Dv" + fixedText(detail.fltVal, 2) + u" > " +
                                               kSupportedStreamVersion);
}

} // namespace

HRESULT EVarnSectionReceiver::OnProgress(std::uint32_t count)
{
    m_section.m_progress.setCount(count);
    return S_OK;
}

HRESULT EVarnSectionReceiver::OnThumbnail(VARIANT thumbnail)
{
    const auto* image = referencedObject<const EVarnThumbnail>(thumbnail);
    if (!image)
        return E_INVALIDARG;
    const HRESULT adopted = m_section.m_thumbnail.adopt(*image);
    if (adopted == S_OK)
        m_section.dispatch(ThumbnailChangedMessage(&m_section));
    return FAILED(adopted) ? adopted : S_OK;
}

HRESULT EVarnSectionReceiver::OnSectionProperty(IZrProperty* property)
{
    if (!property)
        return E_INVALIDARG;
    const GVZString category = textOf(*property, &IZrProperty::get_Category);
    if (category == kClassicCategory && !m_section.isFromClassic())
        return S_OK;

    m_section.m_properties.add(std::make_unique<GVZProperty>(
        textOf(*property, &IZrProperty::get_Name), textOf(*property, &IZrProperty::get_Value), category,
        textOf(*property, &IZrProperty::get_Type), textOf(*property, &IZrProperty::get_Units)));
    m_section.dispatch(SectionPropertiesChangedMessage(m_section.m_token));
    return S_OK;
}

HRESULT EVarnSectionReceiver::OnLayerChanged(BSTR name, bool visible)
{
    m_section.dispatch(LayerChangedMessage(m_section.m_token, bstrView(name), visible));
    return S_OK;
}

HRESULT EVarnSectionReceiver::OnViewChanged(ZrViewKind kind, double x1, double y1, double x2, double y2, BSTR name)
{
    return m_section._onViewChanged(kind, x1, y1, x2, y2, name);
}

HRESULT EVarnSectionReceiver::OnK2dVisibility(std::uint32_t number)
{
    m_section._addMarkupStream(number);
    return S_OK;
}

HRESULT EVarnSectionReceiver::OnError(std::uint32_t code, VARIANT detail)
{
    m_section.dispatch(EVarnErrorMessage(ProblemMessage::kError, ProblemMessage::kRenderer, code,
                                         describe(detail, code == EVarnSceneCode::kNewerMajorVersion)));
    return S_OK;
}

HRESULT EVarnSectionReceiver::OnWarning(std::uint32_t code, VARIANT detail)
{
    m_section.dispatch(EVarnWarningMessage(ProblemMessage::kWarning, ProblemMessage::kRenderer, code,
                                           describe(detail, code == EVarnSceneCode::kNewerMinorVersion)));
    return S_OK;
}

HRESULT EVarnSectionReceiver::OnBeginDraw(std::uint32_t draw, const EVarnRect* area)
{
    const EVarnRect edges = area ? *area : EVarnRect{};
    m_section.dispatch(BeginDrawMessage(&m_section, draw, edges.left, edges.right, edges.top, edges.bottom));
    return S_OK;
}

HRESULT EVarnSectionReceiver::OnEndDraw(std::uint32_t draw)
{
    m_section.dispatch(EndDrawMessage(&m_section, draw));
    return S_OK;
}

HRESULT EVarnSectionReceiver::OnPaperChanged()
{
    m_section.dispatch(PaperChangedMessage(m_section.m_token));
    return S_OK;
}

HRESULT EVarnSectionReceiver::OnDisablePageCache()
{
    m_section.dispatch(DisablePageCacheMessage(static_cast<std::int32_t>(m_section.m_token)));
    return S_OK;
}

std::unique_ptr<MessageTextDetail> EVarnSectionReceiver::_makeMessageDetail(const VARIANT& value)
{
    switch (value.vt) {
    case VT_I4:
        return std::make_unique<MessageTextDetail>(value.lVal);
    case VT_BOOL:
        return std::make_unique<MessageTextDetail>(std::int32_t{value.boolVal});
    case VT_R8:
        return std::make_unique<MessageTextDetail>(value.dblVal);
    case VT_BSTR:
        return std::make_unique<MessageTextDetail>(GVZString(bstrView(value.bstrVal)));
    case VT_BYREF:
        return std::make_unique<MessageTextDetail>(value.byref);
    default:
        return nullptr;
    }
}
