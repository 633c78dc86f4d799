#pragma once

#include "evarncore/InstanceTreeData.h"
#include "evarncore/ZrBaseSection.h"
#include "gvzcore/ansi/String.h"
#include "platform/com/Color.h"
#include "platform/com/Unknown.h"

#include <cstdint>
#include <set>
#include <vector>

namespace GVZCore {
class GVZInputStream;
class GVZOutputStream;
} // namespace GVZCore

namespace GVZToolkit {
class GVZResource;
class GVZSection;
} // namespace GVZToolkit

namespace ObjectFramework {
class InstanceTree;
class Observable;
} // namespace ObjectFramework

class K2DObservableCacheImpl;

/// What the host can ask of any section that it shows. Hosts call by position, so the order of the operations is fixed.
///
/// Every operation runs on the host's thread, and may be called while a loader is at work unless it says otherwise. A
/// null out pointer is E_INVALIDARG. Failures are result codes: E_OUTOFMEMORY when memory runs out, and E_FAIL for
/// anything else that goes wrong inside. Only an operation that says so throws.
class ZrSection : public ZrBaseSection
{
public:
    /// Frees all that the section holds for the host and the scene, its thumbnail file included. Call it before letting
    /// go of the section, and not during a load. It may be repeated; other operations then fail or do nothing.
    virtual HRESULT release() = 0;

    virtual HRESULT getName(GVZCore::GVZString* name) = 0;
    virtual HRESULT getTitle(GVZCore::GVZString* title) = 0;
    virtual HRESULT getPlotOrder(double* plotOrder) = 0;
    /// Whether the scene holds the whole section.
    virtual HRESULT isLoaded(bool* loaded) = 0;

    /// The path of a file that holds the thumbnail, or an empty one. The section deletes the file when it is released.
    virtual HRESULT getThumbnailFile(GVZCore::GVZString* path) = 0;
    /// A stream of the package's thumbnail, which the caller deletes; null and E_FAIL when there is none.
    virtual HRESULT getThumbnailStream(GVZCore::GVZInputStream** stream) = 0;
    /// In pixels; 0 and E_FAIL when the size is not known.
    virtual HRESULT getThumbnailWidth(std::uint32_t* width) = 0;
    virtual HRESULT getThumbnailHeight(std::uint32_t* height) = 0;

    virtual HRESULT setMarkupVisible(bool visible) = 0;
    /// Whether visible markups show their review status on the drawing.
    virtual HRESULT setMarkupStatusDisplay(bool shown) = 0;

    /// The "key=value" texts that describe the current view and layers.
    virtual HRESULT getInitialURIParameters(std::vector<GVZCore::GVZString>* parameters) = 0;
    /// Copies the resource of that href to a new temporary file, which the caller deletes.
    virtual HRESULT extractResourceToTempFile(const GVZCore::GVZString* href, GVZCore::GVZString* path) = 0;
    virtual HRESULT getType(GVZCore::GVZString* type) = 0;

    // The trees and their data are built on first demand and stay the section's. A tree is null when the section
    // defines no objects of its kind.
    virtual HRESULT getInstanceTree(ObjectFramework::InstanceTree** tree) = 0;
    virtual HRESULT getMarkupInstanceTree(ObjectFramework::InstanceTree** tree) = 0;
    virtual HRESULT getInstanceTreeData(InstanceTreeData** data) = 0;
    virtual HRESULT getMarkupInstanceTreeData(InstanceTreeData** data) = 0;

    /// One pointer that is kept for the host and never followed.
    virtual HRESULT setHostData(void* data) = 0;
    virtual HRESULT getHostData(void** data) = 0;

    virtual HRESULT showLinks(bool shown) = 0;
    virtual HRESULT setColor3(COLORREF color) = 0;
    virtual HRESULT highlightLinks(bool highlighted) = 0;
    virtual HRESULT setColor2(COLORREF color) = 0;
    virtual HRESULT setColor1(COLORREF color) = 0;

    virtual HRESULT setTitle(GVZCore::GVZString title) = 0;
    /// Takes the plot order, and moves in front of the document's first section whose plot order is not lower. E_FAIL
    /// without a document or a toolkit section.
    virtual HRESULT reorderInDocument(double plotOrder) = 0;
    /// E_NOTIMPL for a sheet.
    virtual HRESULT reload() = 0;

    /// Writes what getInitialURIParameters() gives.
    virtual HRESULT saveURIParameters(GVZCore::GVZOutputStream* stream) = 0;
    /// Reads what saveURIParameters() wrote, and executes it.
    virtual HRESULT loadURIParameters(GVZCore::GVZInputStream* stream) = 0;

    /// The section has come to the front, or has left it. A sheet has nothing to do: S_OK.
    virtual HRESULT activate() = 0;
    virtual HRESULT deactivate() = 0;

    /// Empties the scene, so that the next load starts from scratch. S_FALSE without a scene. Not during a load.
    virtual HRESULT clearScene() = 0;
    /// Makes the section's graphics known to its observable cache, and builds and announces the markup tree. It runs by
    /// itself when the section becomes ready, except in a temporary document. S_FALSE once the first call has begun,
    /// also to a handler of the markups that it announces; a failure shows only when the markup tree is asked for.
    virtual HRESULT registerGraphicResources() = 0;
    /// A sheet has nothing to do: S_OK.
    virtual HRESULT prepareForDisplay() = 0;

    /// Releases the tree and puts an empty one in its place, which stays the section's. Throws GVZMemoryException,
    /// after which the section has no such tree.
    virtual ObjectFramework::InstanceTree* createMarkupInstanceTree() = 0;
    virtual ObjectFramework::InstanceTree* createStandardInstanceTree() = 0;
    virtual HRESULT releaseMarkupInstanceTree() = 0;
    virtual HRESULT releaseInstanceTree() = 0;
    /// Replaces `found` by the observables that groups such as "instance,<resource id>,<node id>;..." name, and tells
    /// whether there are any. It finds none before the trees are built. Throws GVZMemoryException.
    virtual bool findObservablesFromParam(const GVZCore::GVZString* parameter,
                                          std::set<ObjectFramework::Observable*>* found) = 0;
    /// Stays the section's; null after release().
    virtual K2DObservableCacheImpl* getObservableCache() = 0;

    /// The number by which messages name this section. No two living sections have the same.
    virtual std::uint32_t* getToken() = 0;
    /// Makes `resource` the only thumbnail of the toolkit section, which then owns it. False after a GVZException;
    /// any other exception passes. Not during a load.
    virtual bool setThumbnail(GVZToolkit::GVZResource* resource) = 0;
    /// Forgets the associated global section.
    virtual void clearGlobalSection() = 0;
    /// Null before binding.
    virtual GVZToolkit::GVZSection* getToolkitSection() const = 0;
    virtual GVZApplicationFramework::GVZAppSection* getAppSection() = 0;

    // Ways of showing a model. A sheet has none of them: each request is S_FALSE and each question false.
    virtual HRESULT togglePerspective() = 0;
    virtual bool hasPerspective() = 0;
    virtual HRESULT toggleLighting() = 0;
    virtual bool hasLighting() = 0;
    virtual HRESULT toggleShadows() = 0;
    virtual bool hasShadows() = 0;
    virtual HRESULT toggleCuttingPlanes() = 0;
    virtual bool hasCuttingPlanes() = 0;
    virtual HRESULT toggleAnimation() = 0;
    virtual bool hasAnimation() = 0;

    // S_OK, whatever the texts.
    virtual HRESULT ignoreStringPair(GVZCore::GVZString first, GVZCore::GVZString second) = 0;
    virtual HRESULT ignoreString(GVZCore::GVZString text) = 0;

    /// Gives `resource` to the toolkit section, below `parent` when that is not null; `addResult` receives the address
    /// of the resource that had the same href, which is now the caller's, or 0. Once a load has collected the
    /// resources, `hostObject` receives the new one's page object, and what it held is released. Not during a load.
    virtual HRESULT addMarkupResource(GVZToolkit::GVZResource* resource, GVZToolkit::GVZResource* parent,
                                      IDispatch** hostObject, std::uint64_t* addResult) = 0;
    /// Takes `resource` out of the section; `index` receives the place that it had among the loaded resources, 0 for
    /// none, and stays 0xFFFFFFFF before a load and when the call fails. Not during a load.
    virtual HRESULT removeMarkupResource(GVZToolkit::GVZResource* resource, std::uint32_t* index,
                                         bool deleteResource) = 0;
    /// The box (x1, y1, x2, y2) in paper units that the observable's nodes cover. When `found` is true on entry, the
    /// box given is extended.
    virtual HRESULT getObservableExtents(ObjectFramework::Observable* observable, double* box, bool* found) = 0;

protected:
    ~ZrSection() = default;
};
