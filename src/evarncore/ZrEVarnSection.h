#pragma once

#include "evarncore/ZrSection.h"
#include "gvzapp/EVarnSection.h"
#include "platform/com/Variant.h"
#include "platform/windows/CriticalSection.h"

struct IZrCollection;
struct IZrPageObjectNode3;
struct IZrPaper;
class EVarnSelectCanvas;
class KT_Class_Factory;
class ZrEVarnGlobalSection;

/// A two-dimensional sheet, as the host drives it. The rules of ZrSection hold here too.
///
/// A host makes the sheet, binds it to the package's section, adds it to its document, attaches it, and registers its
/// handlers through a relay. It then creates the scene and runs an EVarnSectionLoader over the sheet's
/// EVarnSectionLoaderData, which a dynamic cast finds. At the end it detaches the sheet, unregisters the handlers,
/// releases it and deletes it.
///
/// The interface out pointers of getLinks, getLayers, getViews, getObjectNodes, getPaper and selectObjectAt, as that of
/// ZrSection::addMarkupResource, must hold null or a reference that the caller hands over: it is released when the
/// pointer is assigned. Every other out pointer is written over; one that is to receive an interface, a text or an
/// iterator holds null when the answer is not S_OK.
class ZrEVarnSection : public ZrSection, public GVZApplicationFramework::GVZAppEVarnSection
{
public:
    class MessageRelay;
    class TempDocMessageRelay;

    /// A new sheet, which the caller owns; null when memory runs out.
    static ZrEVarnSection* create(bool temporaryDocument) noexcept;

    using GVZAppEVarnSection::getType;
    using ZrSection::getToolkitSection;
    using ZrSection::getType;

    // The links, layers, views and object nodes are collections that the scene fills. While there is none, the out
    // pointer is left as it is and the result is still S_OK.
    virtual HRESULT getLinks(IDispatch** links) = 0;
    /// A new collection of the fonts that the drawing has used.
    virtual HRESULT getUsedFonts(IZrCollection** fonts) = 0;
    /// An iterator that the caller deletes, over copies of all the section's properties as they are now.
    virtual HRESULT getProperties(PropertyIterator** properties) = 0;
    virtual HRESULT getLayers(IDispatch** layers) = 0;
    virtual HRESULT getViews(IDispatch** views) = 0;
    virtual HRESULT getObjectNodes(IDispatch** nodes) = 0;
    virtual HRESULT getPaper(IZrPaper** paper) = 0;

    /// Makes `view`, which must be an IZrPageView2, the current view.
    virtual HRESULT setView(IUnknown* view) = 0;
    /// S_FALSE when there is no current view.
    virtual HRESULT queryCurrentView(IDispatch** view) = 0;
    /// The associated global section, or null.
    virtual HRESULT getGlobalSection(ZrEVarnGlobalSection** section) = 0;
    /// Whether the sheet was converted from a classic drawing.
    virtual HRESULT isClassic(VARIANT_BOOL* classic) = 0;
    /// In paper units; E_INVALIDARG unless the second corner lies above and to the right of the first.
    virtual HRESULT setViewFromExtents(double x1, double y1, double x2, double y2) = 0;
    /// The lock around the load state, which is a SectionState.
    virtual CRITICAL_SECTION* getLock() = 0;
    /// The page object that stands for `resource` among the loaded resources.
    virtual HRESULT getMarkupResourceItem(GVZToolkit::GVZResource* resource, IDispatch** hostObject) = 0;
    /// Sends SectionProgressMessage with the percentage that the load has reached.
    virtual HRESULT notifySectionProgress() = 0;

    /// Makes a scene whose Create() is left to the caller, in place of any that exists. Not during a load.
    virtual HRESULT createSceneWithFactory(KT_Class_Factory* factory) = 0;
    /// Makes the scene, unless it exists, with the class factory that `sceneHost` names. Not during a load.
    virtual HRESULT createScene(IUnknown* sceneHost) = 0;

    // Colour modes; each is S_FALSE without a scene.
    virtual HRESULT setBlackAndWhite() = 0;
    virtual HRESULT setClearScale() = 0;
    virtual HRESULT setGrayScale() = 0;
    virtual HRESULT swapColors(OLE_COLOR from, OLE_COLOR to) = 0;
    virtual HRESULT restoreColors(bool resetMode) = 0;
    /// Recolours what is drawn in the paper's colour, so that it stays visible. A paper colour that cannot be swapped,
    /// such as one of the desktop's, fails as the swap does.
    virtual HRESULT applyPaperColorContrast() = 0;

    // The coordinate spaces are 0 model, 1 paper, 2 screen and 3 graphics stream. A point has two values, or three in
    // model space. E_FAIL, with the output left alone, when the sheet's units give a point no image: at infinity on the
    // way from model space, or, on the way to it, because they cannot be undone.
    /// Each variant refers to an array of variants: the space, then the point.
    virtual HRESULT transformPointArrays(VARIANT* input, VARIANT* output) = 0;
    virtual HRESULT transformPoint(std::int32_t fromSpace, const double* input, std::int32_t toSpace,
                                   double* output) = 0;
    virtual HRESULT transformCoordinate(std::int32_t fromSpace, double x, double y, double z, std::int32_t toSpace,
                                        VARIANT* outX, VARIANT* outY, VARIANT* outZ) = 0;
    /// The node under a screen point, found with the host's canvas; S_FALSE when there is none.
    virtual HRESULT selectObjectAt(std::int32_t x, std::int32_t y, IZrPageObjectNode3** node,
                                   EVarnSelectCanvas* canvas) = 0;
    /// E_NOTIMPL.
    virtual HRESULT selectObjectsInRegion() = 0;
    // Both convert in place.
    virtual HRESULT paperToScreen(double* x, double* y) = 0;
    virtual HRESULT screenToPaper(double* x, double* y) = 0;

    /// The colour 0x1000000 stands for the paper's own. Unless the paper is shown, its colour is the background too.
    virtual HRESULT setPaperColor(COLORREF color, bool showPaper, COLORREF background) = 0;
    /// S_FALSE when there is no scene. Not during a load.
    virtual HRESULT destroyScene() = 0;
    // E_NOTIMPL.
    virtual HRESULT print() = 0;
    virtual HRESULT exportImage() = 0;

    virtual HRESULT clearLayersExpressions() = 0;
    /// Builds both trees now, and sends MarkupFoundMessage for each markup.
    virtual HRESULT buildInstanceTrees() = 0;
    /// Moves the highlight to the observable's nodes; S_FALSE when they have it already.
    virtual HRESULT highlightObservable(ObjectFramework::Observable* observable) = 0;
    virtual HRESULT setObservableNodeState(ObjectFramework::Observable* observable, bool state) = 0;

    /// The current view's name, or else "x1,y1,x2,y2"; null without a current view.
    virtual HRESULT getViewString(BSTR* view) = 0;
    virtual HRESULT setViewString(BSTR view) = 0;
    /// The quoted names, with commas between them.
    virtual HRESULT getHiddenLayers(BSTR* names) = 0;
    virtual HRESULT addLayersExpressionOff(BSTR expression) = 0;
    virtual HRESULT getVisibleLayers(BSTR* names) = 0;
    virtual HRESULT addLayersExpressionOn(BSTR expression) = 0;
    /// Executes "key=value" texts in order, until one fails.
    virtual HRESULT executeURLParameters(const std::vector<GVZCore::GVZString>* parameters) = 0;

    /// Makes the file the thumbnail; the section deletes it when it is released. An empty path is E_INVALIDARG.
    virtual HRESULT setThumbnailFile(const GVZCore::GVZString* path) = 0;
    /// E_INVALIDARG below 1.
    virtual HRESULT setThumbnailWidth(std::int32_t width) = 0;
    virtual HRESULT setThumbnailHeight(std::int32_t height) = 0;
    /// The EVarnScene as a VT_BYREF variant; E_FAIL without one.
    virtual HRESULT getSceneVariant(VARIANT* scene) = 0;
    /// E_NOTIMPL.
    virtual HRESULT getOverlayVariant() = 0;

    /// The shortest expression that restores the visibility of all layers; S_FALSE when there are no layers.
    virtual HRESULT getLayersExpression(BSTR* expression) = 0;
    virtual HRESULT applyLayersExpression(BSTR expression) = 0;
    virtual HRESULT addLayersExpressionOnEx(BSTR expression) = 0;
    virtual HRESULT addLayersExpressionOffEx(BSTR expression) = 0;
    /// Drops the views that are known by name only, and refreshes the others. A load ends with it.
    virtual void refreshViews() = 0;
    // E_NOTIMPL.
    virtual HRESULT resetViews() = 0;
    virtual HRESULT saveNamedView(GVZCore::GVZString name) = 0;
    virtual HRESULT deleteNamedView(GVZCore::GVZString name) = 0;
    virtual HRESULT resetLayers() = 0;

    /// While set, each load hands the paper to the scene again, even when the scene shows it already.
    virtual HRESULT setPaperCurrent(bool current) = 0;
    virtual bool isPaperCurrent() = 0;

    /// Declared last, so that it takes no place among the operations above.
    ~ZrEVarnSection() override = default;

protected:
    ZrEVarnSection() = default;
};

/// Connects sheets with their document. Unregistering something that is not a sheet throws GVZTypeMismatchException.
class ZrEVarnSection::MessageRelay : public GVZApplicationFramework::GVZAppEVarnSection::MessageRelay,
                                     public ZrBaseSection::MessageRelay
{
public:
    MessageRelay();
    ~MessageRelay() override;

    using GVZApplicationFramework::GVZAppEVarnSection::MessageRelay::relay;
    void registerMessageHandlers(GVZApplicationFramework::GVZAppSection& section) override;
    void relay(GVZApplicationFramework::GVZAppMessageDispatcher& dispatcher, ZrSectionUnavailableMessage& message,
               GVZApplicationFramework::ResponsePtr* response) override;
    void unregisterMessageHandlers(GVZApplicationFramework::GVZAppSection& section) override;
};

/// The relay for the sheets of a temporary document, which do not hear that they are ready: the host calls
/// registerGraphicResources() itself, when it needs to.
class ZrEVarnSection::TempDocMessageRelay : public ZrEVarnSection::MessageRelay
{
public:
    TempDocMessageRelay();
    ~TempDocMessageRelay() override;

    void registerMessageHandlers(GVZApplicationFramework::GVZAppSection& section) override;
    void unregisterMessageHandlers(GVZApplicationFramework::GVZAppSection& section) override;
};
