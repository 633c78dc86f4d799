/*
 * Tells the host when a sheet's markups leave and return, shows or hides them with their status
 * marks, and keeps markup resources in step between the package section and the loaded collection.
 * Attach, detach and the unavailable message all announce through one walk, which MarkupStanding
 * steers so that handlers may attach or detach again in the middle of it. Changes of visibility
 * and status display run under the markup tree's lock and repaint after it is released. Resources
 * are matched to their page objects by href.
 */
#include "evarncore/messages/MarkupMessages.h"
#include "evarncore/sheet/MarkupCodes.h"
#include "evarncore/sheet/MarkupStanding.h"
#include "evarncore/sheet/ResourceObjects.h"
#include "evarncore/sheet/ZrEVarnSectionImp.h"
#include "gvz/package/Section.h"

#include <limits>

HRESULT ZrEVarnSectionImp::attach(GVZAppDocument* document)
{
    // Counted before the base class runs, so that handle() notices an attach made by a handler
    // even if that attach fails later.
    ++m_attaches;
    const HRESULT attached = ZrShownSectionImpl::attach(document);
    _announceMarkupsBack();
    return attached;
}

HRESULT ZrEVarnSectionImp::detach()
{
    // If the count was 4 and is 5 after a failed detach, one pass ran and its markups are
    // announced back. At 6 a handler has begun another pass, and at 4 none was begun, so there is
    // nothing to take back.
    const std::uint64_t passes = m_markupStanding.passes();
    const HRESULT detached = ZrShownSectionImpl::detach();
    // The markups leave before the host answers. When a handler's detach or attach has spoken for them since, it has
    // the last word.
    if (FAILED(detached) && m_markupStanding.passes() == passes + 1)
        _announceMarkupsBack();
    return detached;
}

ResponsePtr ZrEVarnSectionImp::handle(ZrEVarnSectionUnavailableMessage& message)
{
    if (message.section != this)
        return nullptr;

    // Dispatching the markups' leaving can run handlers that call attach(), so the count is taken
    // before and compared after.
    const std::uint64_t attaches = m_attaches;
    _announceMarkups(MarkupStanding::Way::kGone,
                     [&](Observable& markup, const GVZString& name) { dispatch(MarkupDeletedMessage(&markup, name)); });
    // A handler of the markups' leaving that attached the sheet again keeps it available.
    if (m_attaches == attaches)
        dispatch(message);
    return nullptr;
}

void ZrEVarnSectionImp::_announceMarkupsBack()
{
    _announceMarkups(MarkupStanding::Way::kBack, [&](Observable& markup, const GVZString& name) {
        dispatch(MarkupCreatedMessage(&markup, name, true));
    });
}

template <class Send>
void ZrEVarnSectionImp::_announceMarkups(MarkupStanding::Way way, Send send)
{
    InstanceTree* tree = nullptr;
    GVZString name;
    // These checks come before the pass is made, because making one overtakes any pass under way.
    // A call that cannot announce anything must not stop another that can.
    if (m_markupStanding.settled(way) || !m_state.has(SectionState::kGraphicResourcesRegistered) ||
        FAILED(getMarkupInstanceTree(&tree)) || FAILED(getName(&name)))
        return;

    MarkupStanding::Pass pass(m_markupStanding, way);
    const HRESULT walked = failOnException([&] {
        m_markupTree.visitObservables([&](Observable& markup) {
            // turns() records the new standing before the message goes out, so a handler that
            // starts an opposite pass finds this markup already changed. If a detach is answered
            // by an attach at the second of three markups, the inner pass announces the first two
            // as back and skips the third, which never left.
            if (pass.turns())
                send(markup, name);
            return pass.overtaken() ? E_ABORT : S_OK;
        });
        // The result of the walk is dropped, since an overtaken pass is no failure and complete()
        // ignores it anyway. Only an exception, such as one from turns() or a handler, keeps the
        // pass from completing.
        return S_OK;
    });
    if (SUCCEEDED(walked))
        pass.complete();
}

HRESULT ZrEVarnSectionImp::setMarkupVisible(bool visible)
{
    m_markupVisible = visible;
    return _applyMarkupVisibility();
}

HRESULT ZrEVarnSectionImp::_applyMarkupVisibility()
{
    return guarded([&] {
        bool marked = false;
        {
            const std::lock_guard held(m_markupTree.lock);
            marked = _showMarkupVisibility();
        }
        if (marked)
            redraw();
        return S_OK;
    });
}

// The caller holds the lock of m_markupTree. The result tells whether status marks were gone over,
// and not whether the visibility of a stream changed.
bool ZrEVarnSectionImp::_showMarkupVisibility()
{
    // The flag is read under the lock, so that the later of two threads leaves the scene as the host last asked.
    const bool visible = m_markupVisible;
    if (m_scene) {
        for (const std::uint32_t number : m_streams.markups())
            m_scene->SetK2dVisible(number, visible);
    }
    return m_markupStatusDisplay && _showMarkupStatus(visible);
}

HRESULT ZrEVarnSectionImp::setMarkupStatusDisplay(bool shown)
{
    return guarded([&] {
        bool marked = false;
        {
            const std::lock_guard held(m_markupTree.lock);
            m_markupStatusDisplay = shown;
            // While the markups are hidden only the wish is stored, and the next
            // setMarkupVisible(true) puts the marks up. None need taking down then, as hiding the
            // markups has already hidden the marks.
            marked = m_markupVisible && _showMarkupStatus(shown);
        }
        if (marked)
            redraw();
        return S_OK;
    });
}

bool ZrEVarnSectionImp::_showMarkupStatus(bool shown)
{
    if (!m_markupTree.tree)
        return false;

    m_markupTree.visitObservables([&](Observable& markup) {
        const MarkupCodes codes = MarkupCodes::of(markup);
        // Skips kUnknownStatus (0) and kNone (1); marks begin with kForReview (2).
        if (codes.status <= MarkupCodes::kNone)
            return S_OK;
        // A markup whose nodes cannot be had does not keep the others from their marks.
        _visitObjectNodes(&markup, [&](IZrPageObjectNode3& node) {
            if (shown)
                node.ShowStatusMark(codes.status, codes.type);
            else
                node.HideStatusMark(codes.status, codes.type);
            return S_OK;
        });
        return S_OK;
    });
    return true;
}

// The caller makes sure that there is a scene, as endPage() does. Only clouds and stamps have
// their fills prepared for swapped colours, while the second walk prepares nodes for grey scale
// whatever the markup's type.
void ZrEVarnSectionImp::_prepareMarkupNodes()
{
    m_scene->ClearFillRenditionsToHandleWhenSwappingColors();
    m_markupTree.visitObservables([&](Observable& markup) {
        const bool hasFill = MarkupCodes::of(markup).hasFill();
        return _visitObjectNodes(&markup, [&](IZrPageObjectNode3& node) {
            if (hasFill)
                node.PrepareFillForColorSwap();
            return S_OK;
        });
    });

    m_scene->ClearRenditionToHandleForGreyScale();
    m_markupTree.visitObservables([&](Observable& markup) {
        return _visitObjectNodes(&markup, [](IZrPageObjectNode3& node) {
            node.PrepareForGreyScale();
            return S_OK;
        });
    });
}

HRESULT ZrEVarnSectionImp::addMarkupResource(GVZResource* resource, GVZResource* parent, IDispatch** hostObject,
                                             std::uint64_t* addResult)
{
    if (!resource || !hostObject || !addResult)
        return E_INVALIDARG;

    return guarded([&] {
        if (GVZSection* section = getToolkitSection()) {
            if (parent)
                resource->setParentObjectID(parent->objectID());
            *addResult = reinterpret_cast<std::uintptr_t>(
                section->addResource(resource, /*own=*/true, /*replace=*/true, /*deleteReplaced=*/false));
            // Like the sheet's own streams, one that joins it stands for its markups before it is loaded.
            if (m_observableCache) {
                const auto held = m_observableCache->hold();
                _registerStream(*resource);
            }
        }

        // The local reference keeps the collection alive should a new load or release() replace
        // the member meanwhile. Before any load there is none, and the call succeeds without
        // setting hostObject.
        const CComPtr<IZrCollection> loaded = m_resourceCollection.copy();
        if (!loaded)
            return S_OK;
        const CComBSTR href(resource->href().view());
        // Another's page object under the href stands for a resource that the section has let go of, and that the
        // caller may delete.
        const auto failed = [&] {
            CComVariant standsFor;
            const auto standing = itemByKey<IZrResource>(loaded.get(), href.view());
            if (standing && SUCCEEDED(standing->get_PackageResource(&standsFor)) &&
                referencedObject<GVZResource>(standsFor) != resource)
                removeByKey(loaded.get(), href.view());
            return E_FAIL;
        };
        const CComPtr<IZrResource> object = makeResourceObject(*resource, _needsCompleteTransform());
        if (!object)
            return failed();
        // A parent that has no page object in the collection is passed over, and the new object is
        // added without one.
        if (const auto parentObject = parent ? itemByKey<IZrResource>(loaded.get(), parent->href().view()) : nullptr)
            object->put_Parent(parentObject.get());

        const HRESULT added = loaded->Add(object.get(), href.get());
        if (FAILED(added))
            return failed();
        object.as<IDispatch>().assignTo(hostObject);
        return added;
    });
}

HRESULT ZrEVarnSectionImp::removeMarkupResource(GVZResource* resource, std::uint32_t* index, bool deleteResource)
{
    if (!resource || !index)
        return E_INVALIDARG;

    *index = std::numeric_limits<std::uint32_t>::max();
    return guarded([&] {
        const CComPtr<IZrCollection> loaded = m_resourceCollection.copy();
        std::int32_t place = 0;
        // The href is read before the section is asked to remove the resource, which may delete it
        // when deleteResource is set.
        if (loaded)
            throwIfFailed(loaded->get_Index(CComBSTR(resource->href().view()).get(), &place));
        // The section goes first: it refuses a resource whose href is now another's, and that one keeps its object and
        // its place, which the caller must not take for this one's.
        if (GVZSection* section = getToolkitSection())
            section->removeResource(*resource, deleteResource);
        // Set only after the section's removal has gone through without an exception; until then
        // the caller sees the largest 32-bit value, which also stays when nothing has been loaded.
        if (loaded)
            *index = static_cast<std::uint32_t>(place);
        // Removal goes by the place found earlier, so the resource is not touched again. At 0
        // there is no entry to take out.
        if (place > 0)
            loaded->Remove(place);
        return S_OK;
    });
}

HRESULT ZrEVarnSectionImp::getMarkupResourceItem(GVZResource* resource, IDispatch** hostObject)
{
    if (!emptied(hostObject) || !resource)
        return E_INVALIDARG;

    return guarded([&] {
        const CComPtr<IZrCollection> loaded = m_resourceCollection.copy();
        // The key is the href under which addMarkupResource() added the object; without a loaded
        // collection the lookup fails.
        return loaded ? loaded->Find(CComVariant(resource->href().view()), hostObject) : E_FAIL;
    });
}
