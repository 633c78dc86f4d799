#pragma once

#include "pageobjects/Collection.h"
#include "pageobjects/Layer.h"
#include "pageobjects/ObjectNode.h"
#include "pageobjects/PageView.h"
#include "pageobjects/Paper.h"
#include "pageobjects/Resource.h"
#include "renderer/Geometry.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class EVarnDisplayCanvas;
class EVarnOverlay;
class EVarnSceneNotify;
class KT_Class_Factory;
class KT_Matrix4x4;
struct EVarnSceneContents;

namespace Renderer {
struct SceneState;
}

/// Bytes in memory, borrowed for a call.
struct MemoryFile
{
    const void* bytes = nullptr;
    std::size_t size = 0;
};

/// An entry in the table of loaded fonts.
struct EVarnFont
{
    std::u16string name;
    std::uint32_t value = 0;
};

enum class EVarnDisplayColor
{
    kColor1,
    kColor2,
    kColor3,
};

/// One sheet as the renderer holds it. This stand-in draws nothing: it reads what it is given (docs/stream-opcodes.md)
/// and keeps the state that a drawing would depend on.
///
/// One thread at a time feeds the page, while any other may ask for and change the rest. Running out of memory is
/// thrown, as std::bad_alloc or ComError, and so is whatever the receiver throws. Texts may be null.
class EVarnScene
{
public:
    /// The scene lists its page objects in the keyed collection `bag`, as collections under "LAYERS", "VIEWS", "LINKS"
    /// and "OBJECTNODES".
    EVarnScene(IDispatch* bag, KT_Class_Factory* factory);
    EVarnScene(const EVarnScene&) = delete;
    EVarnScene& operator=(const EVarnScene&) = delete;
    /// Empties those collections. A page object that the host still holds stays safe to call. A stream that is being
    /// read, as when a receiver destroys the scene, gives E_ABORT.
    ~EVarnScene();

    /// Puts the four collections into the bag; without this call each is made when it is first needed. Fails without
    /// a bag or a factory.
    HRESULT Create();
    /// Borrowed, and may be null.
    void SetSceneReceiver(EVarnSceneNotify* receiver);

    // The page

    /// Starts from an empty page, as after Clear().
    HRESULT BeginPage();
    HRESULT EndPage();
    /// Drops the content. The paper, the view, the colours and the layers expressions stay.
    void Clear();
    /// From any thread: the stream being read, and every later one until the page is cleared or begun, gives E_ABORT.
    void Abort();

    CComPtr<IZrPaper> GetPaper() const;
    /// With `fit`, the whole paper is shown for as long as no view has been chosen.
    void SetPaper(IZrPaper* paper, bool fit);
    /// Makes overlay 0, which then lives as long as the scene.
    void CreateDynamicOverlays();
    /// Forget what IZrPageObjectNode3::PrepareFillForColorSwap() and PrepareForGreyScale() noted.
    void ClearFillRenditionsToHandleWhenSwappingColors();
    void ClearRenditionToHandleForGreyScale();

    // Content

    /// `tag` is the font's resource object, borrowed for the call. With `replace` the font takes the place of one of
    /// the same canonical name.
    HRESULT AddFont(const MemoryFile& file, std::uint32_t request, std::uint8_t privilege, std::uint8_t characterCode,
                    BSTR canonicalName, BSTR logfontName, IUnknown* tag, std::uint32_t* id, bool replace);
    /// Reads the resource's stream to its end. `number` names it in later calls; `related` may be null. A stream that
    /// cannot be read is reported to the receiver and gives its failure.
    HRESULT AddK2d(IZrGraphicResource* graphic, std::uint32_t* number, IZrCollection* related);
    /// Likewise. Images and streams are numbered together.
    HRESULT AddImage(IZrImageResource* image, std::uint32_t* id);
    /// For a stream or an image; E_INVALIDARG for an unknown number.
    HRESULT SetK2dVisible(std::uint32_t number, bool visible);
    /// Canonical names with their request numbers, in the order of loading.
    std::vector<EVarnFont> GetFonts() const;
    bool IsUsedFont(const char16_t* name) const;

    // Views and layers

    /// Shows a rectangle given in the units of the sheet's paper, and reports that. E_INVALIDARG unless it is finite.
    HRESULT SetViewFromPaper(const EVarnPoint& lower, const EVarnPoint& upper, const char16_t* name);
    /// Lists a view that is known by name only. It is shown if a stream comes to define that name.
    HRESULT AddView(IZrPageView2* view);
    /// Expressions are in the scene's form (IZrLayersConverter), and also hold for layers that arrive later. `off`
    /// turns every item into its opposite; with `exclusive` the layers that are not named go the other way.
    HRESULT AddLayersExpression(BSTR expression, bool off, bool exclusive);
    /// With `quietly` the receiver is not told of the layers that change.
    HRESULT ApplyLayersExpression(BSTR expression, bool quietly);
    /// Forgets the expressions; the layers are again as their streams define them.
    void ClearLayersExpressions();

    // Colours

    void SetBlackAndWhite();
    void SetGrayScale();
    void SetClearScale();
    /// Both are 0xAARRGGBB.
    void SwapColors(std::uint32_t from, std::uint32_t to);
    /// Undoes the swaps, and with `resetMode` returns to full colour.
    void RestoreColors(bool resetMode);
    void SetDisplayColor(EVarnDisplayColor which, COLORREF color);
    void NotifyPaperColor(COLORREF color);
    /// The layer that the paper itself is drawn on.
    CComPtr<IZrPageLayer2> GetPaperLayer() const;
    /// Null when there is no such overlay.
    EVarnOverlay* GetOverlay(std::uint32_t index) const;

    // Coordinates. Screen y runs up from the bottom of the display canvas.

    /// Paper is in the renderer's units in these two (kRendererUnitsPerPaperUnit)...
    EVarnPixel PaperToScreen(const EVarnPoint& paper) const;
    EVarnPoint ScreenToPaper(const EVarnPixel& screen) const;
    /// ...and in the units of the sheet's paper in these two.
    EVarnPoint PaperToK2d(const EVarnPoint& paper) const;
    EVarnPoint K2dToPaper(const EVarnPoint& k2d) const;
    EVarnPoint K2dToScreen(const EVarnPoint& k2d) const;
    EVarnPoint ScreenToK2d(const EVarnPoint& screen) const;
    /// From model units to K2D coordinates.
    KT_Matrix4x4 GetUnitsTransform() const;
    /// Its adjoint, computed once and kept.
    KT_Matrix4x4 GetUnitsAdjoint() const;

    // Objects

    /// E_INVALIDARG for an unknown stream; S_FALSE and null for a node that the stream does not draw.
    HRESULT GetObjectNode(std::uint32_t number, std::int32_t id, IZrPageObjectNode3** node) const;
    /// Owned by the scene. This stand-in always has one.
    EVarnDisplayCanvas* GetDisplayCanvas() const;

    EVarnSceneContents Inspect() const;

private:
    friend class EVarnDisplayCanvas;
    friend class EVarnSelectCanvas;

    std::shared_ptr<Renderer::SceneState> m_state;
};
