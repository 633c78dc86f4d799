#pragma once

#include "evarncore/K2DObservableCacheImpl.h"
#include "evarncore/ZrEVarnSection.h"
#include "evarncore/loader/EVarnSectionLoaderData.h"
#include "evarncore/messages/UnavailableMessages.h"
#include "evarncore/section/ZrSectionImpl.h"
#include "evarncore/sheet/CompleteTransform.h"
#include "evarncore/sheet/EVarnSectionReceiver.h"
#include "evarncore/sheet/FontQueue.h"
#include "evarncore/sheet/LoadProgress.h"
#include "evarncore/sheet/MarkupStanding.h"
#include "evarncore/sheet/SheetProperties.h"
#include "evarncore/sheet/SheetThumbnail.h"
#include "evarncore/sheet/SheetTree.h"
#include "evarncore/sheet/StreamNumbers.h"
#include "gvz/package/Role.h"
#include "renderer/Scene.h"

#include <atomic>
#include <functional>
#include <mutex>
#include <source_location>

/// The object behind a sheet. ZrSection, ZrEVarnSection and EVarnSectionLoaderData give the contracts. Each topic below
/// is defined in the source file that its heading names, and the logic lies in the collaborators that the fields hold.
///
/// Two threads meet here: the host's, and the loader's with what the scene reports on it. What both touch guards
/// itself. Locks are taken in this order: a tree's, the complete transform's, and then any one other.
///
/// An operation for the host wraps whatever may throw in guarded() or its kin. The operations that only the loader or
/// the receiver calls let exceptions pass, for the loader to report.
class ZrEVarnSectionImp final : public ZrShownSectionImpl<ZrEVarnSection>,
                                public EVarnSectionLoaderData,
                                public GVZAppEVarnGlobalSectionReadyMessage::Handler,
                                public ZrEVarnSectionUnavailableMessage::Handler
{
public:
    // Lifetime.cpp

    ZrEVarnSectionImp();
    ~ZrEVarnSectionImp() override;
    HRESULT release() override;
    HRESULT createScene(IUnknown* sceneHost) override;
    HRESULT createSceneWithFactory(KT_Class_Factory* factory) override;
    HRESULT destroyScene() override;

    // Readiness.cpp

    HRESULT registerGraphicResources() override;
    using GVZAppEVarnSection::handle;
    ResponsePtr handle(GVZAppEVarnSectionReadyMessage& message) override;
    ResponsePtr handle(GVZAppEVarnResourceReadyMessage& message) override;
    ResponsePtr handle(GVZAppEVarnGlobalSectionReadyMessage& message) override;

    // Facts.cpp

    using ZrEVarnSection::getType;
    HRESULT getType(GVZString* type) override;
    HRESULT getName(GVZString* name) override;
    HRESULT getTitle(GVZString* title) override;
    HRESULT setTitle(GVZString title) override;
    HRESULT getPlotOrder(double* plotOrder) override;
    HRESULT getProperties(PropertyIterator** properties) override;
    HRESULT isClassic(VARIANT_BOOL* classic) override;
    bool isFromClassic() override;
    HRESULT isLoaded(bool* loaded) override;
    HRESULT setHostData(void* data) override;
    HRESULT getHostData(void** data) override;
    using GVZAppSection::getGlobalSection;
    HRESULT getGlobalSection(ZrEVarnGlobalSection** section) override;
    void clearGlobalSection() override;
    HRESULT getLinks(IDispatch** links) override;
    HRESULT getLayers(IDispatch** layers) override;
    HRESULT getViews(IDispatch** views) override;
    HRESULT getObjectNodes(IDispatch** nodes) override;
    HRESULT getPaper(IZrPaper** paper) override;
    HRESULT setPaperCurrent(bool current) override;
    bool isPaperCurrent() override { return m_paperCurrent; }
    HRESULT getSceneVariant(VARIANT* scene) override;
    SectionState* getLock() override { return &m_state; }
    std::uint32_t* getToken() override { return &m_token; }
    K2DObservableCacheImpl* getObservableCache() override { return m_observableCache.get(); }

    // Thumbnails.cpp

    HRESULT getThumbnailFile(GVZString* path) override;
    HRESULT getThumbnailStream(GVZInputStream** stream) override;
    HRESULT getThumbnailWidth(std::uint32_t* width) override;
    HRESULT getThumbnailHeight(std::uint32_t* height) override;
    bool setThumbnail(GVZResource* resource) override;
    HRESULT setThumbnailFile(const GVZString* path) override;
    HRESULT setThumbnailWidth(std::int32_t width) override;
    HRESULT setThumbnailHeight(std::int32_t height) override;
    HRESULT extractResourceToTempFile(const GVZString* href, GVZString* path) override;

    // Loading.cpp

    GVZAppSection* getLoaderSection() override { return this; }
    HRESULT getResourceCollection(const std::vector<GVZString>* roles, IZrCollection** collection) override;
    HRESULT beginPage() override;
    HRESULT loadResource(IZrResource* item) override;
    HRESULT endPage() override;
    HRESULT loadSkipped() override { return S_OK; }
    HRESULT loadFinished(HRESULT result) override;
    HRESULT abortLoad() override;
    HRESULT clearScene() override;
    void redraw() override;
    HRESULT notifySectionProgress() override;

    // Views.cpp

    HRESULT setView(IUnknown* view) override;
    HRESULT setViewFromExtents(double x1, double y1, double x2, double y2) override;
    HRESULT queryCurrentView(IDispatch** view) override;
    HRESULT getViewString(BSTR* view) override;
    HRESULT setViewString(BSTR view) override;
    void refreshViews() override;

    // Layers.cpp

    HRESULT getHiddenLayers(BSTR* names) override;
    HRESULT getVisibleLayers(BSTR* names) override;
    HRESULT getLayersExpression(BSTR* expression) override;
    HRESULT applyLayersExpression(BSTR expression) override;
    HRESULT addLayersExpressionOff(BSTR expression) override;
    HRESULT addLayersExpressionOn(BSTR expression) override;
    HRESULT addLayersExpressionOffEx(BSTR expression) override;
    HRESULT addLayersExpressionOnEx(BSTR expression) override;
    HRESULT clearLayersExpressions() override;

    // Colors.cpp

    HRESULT setBlackAndWhite() override;
    HRESULT setClearScale() override;
    HRESULT setGrayScale() override;
    HRESULT swapColors(OLE_COLOR from, OLE_COLOR to) override;
    HRESULT restoreColors(bool resetMode) override;
    HRESULT setColor1(COLORREF color) override;
    HRESULT setColor2(COLORREF color) override;
    HRESULT setColor3(COLORREF color) override;
    HRESULT setPaperColor(COLORREF color, bool showPaper, COLORREF background) override;
    HRESULT applyPaperColorContrast() override;
    HRESULT showLinks(bool shown) override;
    HRESULT highlightLinks(bool highlighted) override;

    // Coordinates.cpp

    HRESULT transformPoint(std::int32_t fromSpace, const double* input, std::int32_t toSpace, double* output) override;
    HRESULT transformCoordinate(std::int32_t fromSpace, double x, double y, double z, std::int32_t toSpace,
                                VARIANT* outX, VARIANT* outY, VARIANT* outZ) override;
    HRESULT transformPointArrays(VARIANT* input, VARIANT* output) override;
    HRESULT paperToScreen(double* x, double* y) override;
    HRESULT screenToPaper(double* x, double* y) override;
    HRESULT selectObjectAt(std::int32_t x, std::int32_t y, IZrPageObjectNode3** node,
                           EVarnSelectCanvas* canvas) override;

    // ObjectNodes.cpp

    HRESULT highlightObservable(Observable* observable) override;
    HRESULT setObservableNodeState(Observable* observable, bool state) override;
    HRESULT getObservableExtents(Observable* observable, double* box, bool* found) override;
    HRESULT getUsedFonts(IZrCollection** fonts) override;

    // URIParameters.cpp

    HRESULT getInitialURIParameters(std::vector<GVZString>* parameters) override;
    HRESULT executeURLParameters(const std::vector<GVZString>* parameters) override;
    HRESULT saveURIParameters(GVZOutputStream* stream) override;
    HRESULT loadURIParameters(GVZInputStream* stream) override;

    // InstanceTrees.cpp

    HRESULT getInstanceTree(InstanceTree** tree) override;
    HRESULT getMarkupInstanceTree(InstanceTree** tree) override;
    HRESULT getInstanceTreeData(InstanceTreeData** data) override;
    HRESULT getMarkupInstanceTreeData(InstanceTreeData** data) override;
    HRESULT buildInstanceTrees() override;
    InstanceTree* createStandardInstanceTree() override;
    InstanceTree* createMarkupInstanceTree() override;
    HRESULT releaseInstanceTree() override;
    HRESULT releaseMarkupInstanceTree() override;
    bool findObservablesFromParam(const GVZString* parameter, std::set<Observable*>* found) override;

    // Markups.cpp

    HRESULT attach(GVZAppDocument* document) override;
    /// A detach that fails, refused or not, leaves the sheet in its document: the markups that it announced as deleted
    /// are announced as created again.
    HRESULT detach() override;
    /// Announces the markups as deleted, and then passes the message on, unless a handler of theirs attached the sheet
    /// again.
    ResponsePtr handle(ZrEVarnSectionUnavailableMessage& message) override;
    HRESULT setMarkupVisible(bool visible) override;
    HRESULT setMarkupStatusDisplay(bool shown) override;
    HRESULT addMarkupResource(GVZResource* resource, GVZResource* parent, IDispatch** hostObject,
                              std::uint64_t* addResult) override;
    HRESULT removeMarkupResource(GVZResource* resource, std::uint32_t* index, bool deleteResource) override;
    HRESULT getMarkupResourceItem(GVZResource* resource, IDispatch** hostObject) override;

    // What means nothing for a sheet.

    HRESULT activate() override { return S_OK; }
    HRESULT deactivate() override { return S_OK; }
    HRESULT prepareForDisplay() override { return S_OK; }
    HRESULT ignoreStringPair(GVZString /*first*/, GVZString /*second*/) override { return S_OK; }
    HRESULT ignoreString(GVZString /*text*/) override { return S_OK; }
    HRESULT togglePerspective() override { return S_FALSE; }
    bool hasPerspective() override { return false; }
    HRESULT toggleLighting() override { return S_FALSE; }
    bool hasLighting() override { return false; }
    HRESULT toggleShadows() override { return S_FALSE; }
    bool hasShadows() override { return false; }
    HRESULT toggleCuttingPlanes() override { return S_FALSE; }
    bool hasCuttingPlanes() override { return false; }
    HRESULT toggleAnimation() override { return S_FALSE; }
    bool hasAnimation() override { return false; }
    HRESULT reload() override { return E_NOTIMPL; }
    HRESULT selectObjectsInRegion() override { return E_NOTIMPL; }
    HRESULT print() override { return E_NOTIMPL; }
    HRESULT exportImage() override { return E_NOTIMPL; }
    HRESULT getOverlayVariant() override { return E_NOTIMPL; }
    HRESULT resetViews() override { return E_NOTIMPL; }
    HRESULT saveNamedView(GVZString /*name*/) override { return E_NOTIMPL; }
    HRESULT deleteNamedView(GVZString /*name*/) override { return E_NOTIMPL; }
    HRESULT resetLayers() override { return E_NOTIMPL; }

private:
    friend class EVarnSectionReceiver;

    // Lifetime.cpp

    /// Whether there is a scene. When there is none, the debugger hears of it, with the caller's line.
    bool _expectScene(const std::source_location& where = std::source_location::current()) const noexcept;
    /// Puts `scene`, which may be null, in the place of the scene under the sheet's lock, so that an abort from another
    /// thread finds the one or the other whole; then destroys the old one.
    void _replaceScene(std::unique_ptr<EVarnScene> scene);

    // Readiness.cpp

    void _registerStreams();
    /// Gives a stream that can stand for observables the placeholder, unless the cache knows it. The caller holds the
    /// cache.
    void _registerStream(const GVZResource& resource);
    void _deliverPaper();
    void _rebuildStandardTree();

    // Facts.cpp

    /// Throws GVZNullPointerException while the section is not bound.
    GVZSection& _boundSection() const;
    HRESULT _getBagItem(const CComBSTR& key, IDispatch** item) const noexcept;

    // Loading.cpp

    bool _needsCompleteTransform();
    HRESULT _queueFont(CComPtr<IZrFontResource> font);
    HRESULT _loadImage(IZrImageResource& image, bool markup);
    HRESULT _loadStream(IZrResource& item, IZrGraphicResource& graphic, bool fixedPage, bool markup);
    HRESULT _collectRelated(IZrResource& page, CComPtr<IZrCollection>& related);
    HRESULT _failLoad(HRESULT failure);
    /// From now on the stream follows the visibility of markups.
    void _addMarkupStream(std::uint32_t number);

    // Views.cpp

    // As their namesakes, but letting exceptions pass.
    HRESULT _setView(IUnknown* object);
    HRESULT _setViewString(std::u16string_view text);
    /// S_FALSE for a name that no view has.
    HRESULT _applyViewString(std::u16string_view text);
    /// The scene shows another view.
    HRESULT _onViewChanged(ZrViewKind kind, double x1, double y1, double x2, double y2, BSTR name);

    // Layers.cpp

    struct LayersEffect
    {
        bool off = false;
        /// The layers that are not named go the other way.
        bool exclusive = false;
    };
    HRESULT _applyLayersExpression(BSTR expression);
    HRESULT _addLayersExpression(BSTR expression, LayersEffect effect);

    // Colors.cpp

    /// Hands the scene to `change`, then redraws. S_FALSE without a scene.
    template <class Change>
    HRESULT _recolor(Change&& change);
    HRESULT _showDisplayColor(EVarnDisplayColor which, COLORREF color);
    /// Shows, hides or highlights the links as the host last asked. Throws std::bad_alloc when memory runs out for it.
    void _reapplyLinks();

    // Coordinates.cpp

    /// The scene's display canvas; null without one, and while it is busy.
    EVarnDisplayCanvas* _idleCanvas() const;

    // URIParameters.cpp

    HRESULT _executeParameter(std::u16string_view text, bool& hasNamedView);

    // ObjectNodes.cpp

    /// What to do about a graphic whose stream is not in the scene.
    enum class AbsentGraphics
    {
        kPassOver,
        kFail,
    };
    std::vector<ObservableGraphics*> _graphicsOf(Observable* observable);
    /// The scene's page goes, and its highlighted nodes with it. Any thread.
    void _dropHighlight();
    /// Hands `visit` each node that draws the observable. The first failure, of the scene or of `visit`, ends the walk
    /// and is returned; otherwise the result is the scene's last.
    HRESULT _visitObjectNodes(Observable* observable, const std::function<HRESULT(IZrPageObjectNode3&)>& visit,
                              AbsentGraphics absent = AbsentGraphics::kPassOver);

    // InstanceTrees.cpp

    /// Builds the standard or the markup tree, unless it exists. With `announce`, each markup of a new tree is sent
    /// as a MarkupFoundMessage. Throws nothing. A tree that cannot be built is E_FAIL and leaves nothing behind; one
    /// whose announcement fails stays.
    HRESULT _buildInstanceTrees(SheetTree& which, bool announce);
    /// Changes `which` only when all went well.
    void _fillTree(SheetTree& which, const GVZString& contentRole);
    HRESULT _announceFoundMarkups();
    HRESULT _getTree(SheetTree& which, InstanceTree** tree);
    HRESULT _getTreeData(SheetTree& which, InstanceTreeData** data);

    // Markups.cpp

    /// Calls `send(markup, sectionName)` for each markup that does not stand `way` yet, once the graphic resources are
    /// registered, and has it stand so. A failure, of a handler or of a send, only ends the announcements, and the
    /// markups that they did not reach stand as they stood. A handler's detach or attach ends them too, and the pass
    /// that it begins speaks for the markups from then on.
    /// The markups stay as they stand when they cannot be reached.
    template <class Send>
    void _announceMarkups(MarkupStanding::Way way, Send send);
    /// Announces as created the markups that stand gone.
    void _announceMarkupsBack();
    /// Brings the scene's markups, and their status marks, in line with what the host has asked for. Any thread.
    HRESULT _applyMarkupVisibility();
    /// The same for a caller that holds the markup tree's lock, and redraws once it has left it when this returns true.
    bool _showMarkupVisibility();
    /// The caller holds the markup tree's lock, and redraws once it has left it when this returns true: a handler of
    /// the draw's messages may be waiting for a thread that wants the lock.
    bool _showMarkupStatus(bool shown);
    /// Tells the scene which nodes are markups, whose colours it treats apart.
    void _prepareMarkupNodes();

    SectionState m_state;
    std::uint32_t m_token;
    void* m_hostData = nullptr;
    SheetProperties m_properties{*this};
    SheetThumbnail m_thumbnail{*this};

    // Made by the constructor and null after release(); the two page objects also when the host could not make them.
    std::unique_ptr<EVarnSectionReceiver> m_receiver;
    std::unique_ptr<K2DObservableCacheImpl> m_observableCache;
    /// The collections that the scene and the host share, under the keys of EVarnCoreUtil.
    CComPtr<IZrCollection> m_bag;
    CComPtr<IZrPaper> m_paper;

    /// Comes and goes on the host's thread, or on the loader's in a handler of the draw, and is put in place under
    /// m_state's lock: an abort reads it under that lock from any thread.
    std::unique_ptr<EVarnScene> m_scene;
    bool m_paperDelivered = false;
    std::atomic<bool> m_paperCurrent = false;

    // The load
    std::atomic<bool> m_abortLoad = false;
    LoadProgress m_progress;
    /// The page objects of the latest load's resources, keyed by href; null before the first.
    Guarded<CComPtr<IZrCollection>> m_resourceCollection;
    FontQueue m_pendingFonts;
    StreamNumbers m_streams;
    CompleteTransform m_completeTransform;

    // Views, colours, links and the highlight
    struct ViewState
    {
        CComPtr<IZrPageView2> current;
        /// Describes a view of the scene's that has no known name.
        CComPtr<IZrPageView2> sceneView;
        /// The host has set a named view, and the scene has not reported it yet.
        bool fromHost = false;
    };
    /// The host's view objects are called with this lock held, and may ask for the current view on the same thread;
    /// the state is whole at each such call.
    Guarded<ViewState, std::recursive_mutex> m_view;
    COLORREF m_color1 = RGB(254, 0, 0);
    COLORREF m_color2 = RGB(0, 0, 254);
    COLORREF m_color3 = RGB(0, 135, 254);
    bool m_linksShown = true;
    bool m_linksHighlighted = false;
    /// The highlighted nodes of the scene's current page, which go with it. The host's thread highlights, and the
    /// loader's may clear the scene meanwhile: a highlight keeps the nodes that it gathered only while no page went.
    struct Highlight
    {
        CComPtr<IZrCollection> nodes;
        std::uint64_t pagesGone = 0;
    };
    Guarded<Highlight> m_highlight;

    // Trees and markups
    SheetTree m_standardTree{Role::kObjectDefinition};
    SheetTree m_markupTree{Role::kMarkupObjectDefinition};
    std::atomic<bool> m_markupVisible = false;
    std::atomic<bool> m_markupStatusDisplay = false;
    /// Whether each markup was last announced as deleted, so that the next attach announces it as created, or stands
    /// as there, so that the next detach announces it as deleted.
    MarkupStanding m_markupStanding;
    /// How often the sheet was attached, so that a detach can tell whether a handler of its markups attached it again.
    std::uint64_t m_attaches = 0;
};
