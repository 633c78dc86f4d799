#pragma once

#include "pageobjects/PageView.h"
#include "platform/com/Color.h"
#include "platform/com/Variant.h"
#include "renderer/Geometry.h"

#include <cstdint>

struct IZrProperty;

/// A thumbnail that was found in a drawing.
struct EVarnThumbnail
{
    std::uint64_t size;
    const void* bytes;
    BSTR extension; ///< as the drawing gives it: not to be trusted
    std::uint32_t width;
    std::uint32_t height;
};

/// The codes of EVarnSceneNotify::OnError() and OnWarning().
namespace EVarnSceneCode {
/// An error; the VT_BSTR detail says which resource, and why.
inline constexpr std::uint32_t kUnreadableStream = 1;
/// An error; the VT_R4 detail is the stream's version.
inline constexpr std::uint32_t kNewerMajorVersion = 13;
/// A warning, with the same detail.
inline constexpr std::uint32_t kNewerMinorVersion = 23;
} // namespace EVarnSceneCode

/// Hears what a scene has to report, on the thread whose call into the scene caused it. The scene holds no lock
/// meanwhile, so the receiver may call back. Arguments are borrowed for the call, results are ignored, and exceptions
/// pass to the scene's caller. The base ignores every report.
class EVarnSceneNotify
{
public:
    EVarnSceneNotify();
    virtual ~EVarnSceneNotify();

    /// The bytes taken in since the page began.
    virtual HRESULT OnProgress(std::uint32_t count);
    /// A VT_BYREF variant that points to an EVarnThumbnail.
    virtual HRESULT OnThumbnail(VARIANT thumbnail);
    virtual HRESULT OnSectionProperty(IZrProperty* property);
    virtual HRESULT OnLayerChanged(BSTR name, bool visible);
    virtual HRESULT OnViewChanged(ZrViewKind kind, double x1, double y1, double x2, double y2, BSTR name);
    /// The stream says that it is a markup, and so follows the visibility of markups.
    virtual HRESULT OnK2dVisibility(std::uint32_t number);
    virtual HRESULT OnPaperColorChanged(COLORREF color);
    virtual HRESULT OnError(std::uint32_t code, VARIANT detail);
    virtual HRESULT OnWarning(std::uint32_t code, VARIANT detail);
    /// `draw` counts the draws of the canvas; `area` may be null.
    virtual HRESULT OnBeginDraw(std::uint32_t draw, const EVarnRect* area);
    virtual HRESULT OnEndDraw(std::uint32_t draw);
    virtual HRESULT OnPaperChanged();
    virtual HRESULT OnDisablePageCache();
};
