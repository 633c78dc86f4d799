#pragma once

#include "evarncore/SectionState.h"
#include "gvzcore/ansi/String.h"
#include "platform/com/Unknown.h"

#include <vector>

namespace GVZApplicationFramework {
class GVZAppSection;
}

struct IZrCollection;
struct IZrResource;
class K2DObservableCacheImpl;

/// The side of a sheet that its loader drives. A host finds it by a dynamic cast of the sheet, and only passes it on.
///
/// A load is getResourceCollection(), beginPage(), loadResource() for each item, endPage() and loadFinished(), on the
/// loader's thread. These may throw, and the loader reports it.
class EVarnSectionLoaderData
{
public:
    virtual SectionState* getLock() = 0;
    /// The dispatcher of the load's messages, and the object whose deletion the loader watches.
    virtual GVZApplicationFramework::GVZAppSection* getLoaderSection() = 0;
    /// Repaints the scene, if there is one.
    virtual void redraw() = 0;
    virtual HRESULT clearScene() = 0;
    virtual HRESULT beginPage() = 0;
    virtual HRESULT endPage() = 0;
    /// S_FALSE for what the scene has no use for, and for a font, which waits for the next graphics stream. A failure
    /// is reported with an EVarnErrorMessage, unless an abort caused it.
    virtual HRESULT loadResource(IZrResource* item) = 0;
    /// The sheet is loaded already, and is about to be drawn again.
    virtual HRESULT loadSkipped() = 0;
    virtual HRESULT loadFinished(HRESULT result) = 0;
    virtual bool isFromClassic() = 0;
    /// Makes the page objects of the resources with these roles, in that order and keyed by href, and forgets an
    /// earlier abort and how far the load before came. S_FALSE and no collection for an empty list.
    virtual HRESULT getResourceCollection(const std::vector<GVZCore::GVZString>* roles, IZrCollection** collection) = 0;
    virtual std::uint32_t* getToken() = 0;
    virtual void refreshViews() = 0;
    /// From any thread; stops the scene in the middle of a stream.
    virtual HRESULT abortLoad() = 0;
    virtual K2DObservableCacheImpl* getObservableCache() = 0;

protected:
    ~EVarnSectionLoaderData() = default;
};
