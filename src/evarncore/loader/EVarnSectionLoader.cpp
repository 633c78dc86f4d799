#include "evarncore/loader/EVarnSectionLoader.h"

#include "evarncore/Internal.h"
#include "evarncore/crash/Minidump.h"
#include "evarncore/messages/LoadMessages.h"
#include "evarncore/messages/Problems.h"
#include "gvz/package/Resource.h"
#include "gvzapp/Section.h"
#include "pageobjects/Collection.h"
#include "pageobjects/Resource.h"
#include "platform/com/Activation.h"

#include <algorithm>
#include <limits>
#include <memory_resource>
#include <unordered_set>
#include <vector>

namespace {

/// A place in a collection, counted from 1: wide enough for the place after the last of the most items that a host's
/// count can claim.
using Place = std::int64_t;

/// The items that a load has had from its collection, which the host may take resources out of meanwhile: those after
/// a removed one move forward, and the walk goes on after the last of its items that is still in it.
class TakenItems
{
public:
    /// Beyond any count that a collection can have.
    static constexpr Place kPastTheEnd = Place{std::numeric_limits<std::int32_t>::max()} + 1;

    /// Where the walk goes on that would have gone on at `index`: kPastTheEnd when the collection has no more items.
    Place resumeAt(IZrCollection& resources, Place index) const
    {
        std::int32_t count = 0;
        if (m_items.empty() || FAILED(resources.get_Count(&count)))
            return index;
        index = std::min(index, Place{count} + 1);
        CComPtr<IDispatch> before;
        // Each place looked at lies inside the count.
        while (index > 1 &&
               SUCCEEDED(resources.Find(CComVariant(static_cast<std::int32_t>(index - 1)), before.put())) &&
               !m_known.contains(before.get()))
            --index;
        return count < index ? kPastTheEnd : index;
    }

    void add(CComPtr<IDispatch> item)
    {
        m_known.insert(item.get());
        m_items.push_back(std::move(item));
    }

private:
    /// Each is held, so that no new item can have the address of one of them.
    std::vector<CComPtr<IDispatch>> m_items;
    /// One lookup an item, of a set as large as the page: its entries lie together, and go when the walk ends.
    std::pmr::monotonic_buffer_resource m_entries;
    std::pmr::unordered_set<const IDispatch*> m_known{&m_entries};
};

/// Whether the item fetched from `index` is still in the collection. The host may take it out as it hears of it, and
/// delete its resource; those before it that were taken out move it forward.
bool isStillIn(IZrCollection& resources, std::int32_t index, const IDispatch* item)
{
    std::int32_t count = 0;
    if (FAILED(resources.get_Count(&count)))
        return true;
    CComPtr<IDispatch> there;
    for (std::int32_t place = std::min(index, count); place >= 1; --place) {
        if (SUCCEEDED(resources.Find(CComVariant(place), there.put())) && there.get() == item)
            return true;
    }
    return false;
}

} // namespace

EVarnSectionLoader::EVarnSectionLoader(EVarnSectionLoaderData* data) : m_data(data)
{
    if (!data)
        throw GVZNullPointerException(u"A loader needs a section");
    if (GVZAppSection* section = data->getLoaderSection())
        section->addOwner(*this);
}

EVarnSectionLoader::~EVarnSectionLoader()
{
    if (GVZAppSection* section = m_data ? data().getLoaderSection() : nullptr)
        section->removeOwner(*this);
}

void EVarnSectionLoader::notifyOwnableDeletion(IGVZOwnable& /*ownable*/)
{
    m_data = nullptr;
}

void EVarnSectionLoader::begin()
{
    const MiniDump::ScopedTranslator translator;
    const ComInitialization com;
    ignoringFailure([&] { _Load(); });
}

void EVarnSectionLoader::suspend() {}

void EVarnSectionLoader::resume() {}

void EVarnSectionLoader::end()
{
    m_abort = true;
    if (EVarnSectionLoaderData* section = m_data)
        section->abortLoad();
}

HRESULT EVarnSectionLoader::_Load()
{
    if (!m_data)
        return E_FAIL;

    HRESULT result = E_FAIL;
    {
        // One load of a sheet at a time, on whatever thread: a second would add its streams to the scene of the
        // first, or clear it under it.
        const SectionState::Raised loading(*data().getLock(), SectionState::kLoading);
        if (loading.wasRaised())
            return finish(E_FAIL);
        try {
            result = recordOutcome(bringIntoScene());
        } catch (const GVZException& failure) {
            ignoringFailure([&] { reportError(&failure); });
        } catch (...) {
            ignoringFailure([&] { reportError(); });
        }
        result = settle(result);
    }
    return finish(result);
}

HRESULT EVarnSectionLoader::bringIntoScene()
{
    SectionState& state = *data().getLock();
    if (m_abort)
        return E_ABORT;
    if (!state.has(SectionState::kComObjectsCreated))
        return E_FAIL;
    return state.has(SectionState::kLoaded) ? showAgain() : loadPage();
}

HRESULT EVarnSectionLoader::showAgain()
{
    data().loadSkipped();
    send(SectionLoadBeginMessage(token(), &m_privateData));
    data().redraw();
    // A handler of the beginning or of the re-draw may have destroyed the scene, and what it held with it.
    return data().getLock()->has(SectionState::kLoaded) ? S_OK : E_FAIL;
}

HRESULT EVarnSectionLoader::loadPage()
{
    CComPtr<IZrCollection> resources;
    std::int32_t count = 0;
    HRESULT result = data().getResourceCollection(m_roles, resources.put());
    if (SUCCEEDED(result) && resources)
        result = resources->get_Count(&count);

    const auto goOn = [&] { return SUCCEEDED(result) && !m_abort; };
    if (goOn()) {
        send(SectionLoadBeginMessage(token(), &m_privateData));
        data().beginPage();
    }
    TakenItems taken;
    for (Place index = 1; index <= count && goOn(); ++index) {
        index = taken.resumeAt(*resources, index);
        if (index > count)
            break;
        CComPtr<IDispatch> item;
        result = loadItem(*resources, static_cast<std::int32_t>(index), item);
        taken.add(std::move(item));
    }
    return goOn() ? data().endPage() : result;
}

HRESULT EVarnSectionLoader::loadItem(IZrCollection& resources, std::int32_t index, CComPtr<IDispatch>& found)
{
    const auto reported = [&](HRESULT failure) {
        reportError();
        return failure;
    };

    if (const HRESULT fetched = resources.Find(CComVariant(index), found.put()); FAILED(fetched))
        return reported(fetched);
    if (m_abort)
        return E_ABORT;
    const CComPtr<IZrResource> item = found.as<IZrResource>();
    if (!item)
        return reported(E_FAIL);

    CComVariant packageResource;
    if (const HRESULT asked = item->get_PackageResource(&packageResource); FAILED(asked))
        return asked;
    auto* resource = referencedObject<GVZResource>(packageResource);
    if (!resource)
        return reported(E_FAIL);
    if (!announce(*resource))
        return S_OK; // skipped at the host's wish
    if (m_abort)
        return E_ABORT;
    if (!isStillIn(resources, index, found.get()))
        return S_OK; // its resource may be gone

    if (const auto graphic = item.as<IZrGraphicResource>(); graphic && data().isFromClassic()) {
        if (const HRESULT transformed = graphic->put_TransformMode(ZrTransformMode::kNone); FAILED(transformed))
            return transformed;
    }
    return m_abort ? E_ABORT : data().loadResource(item.get());
}

bool EVarnSectionLoader::announce(GVZResource& resource)
{
    if (resource.role() == Role::kContentPresentation) {
        send(ContentPresentationDataAvailableMessage(token()));
        return true;
    }

    GVZAppSection* section = data().getLoaderSection();
    const ResponsePtr response = section ? section->ask(ResourceLoadBeginMessage(&resource, token())) : nullptr;
    if (response && response->status == GVZAppMessage::Response::kStop)
        m_abort = true;
    const auto* availability = dynamic_cast<const GVZAppResourceAvailableMessage::Response*>(response.get());
    return !availability || !availability->getResourceFound();
}

HRESULT EVarnSectionLoader::recordOutcome(HRESULT result)
{
    if (m_abort) {
        data().getLock()->set(SectionState::kAborted);
        return E_ABORT;
    }
    if (SUCCEEDED(result))
        data().getLock()->set(SectionState::kLoaded);
    return result;
}

HRESULT EVarnSectionLoader::settle(HRESULT result) noexcept
{
    if (FAILED(result))
        ignoringFailure([&] { data().clearScene(); });
    // A success is recorded with the loaded flag, and the scene holds the whole sheet: an abort that comes after that
    // finds nothing to stop, as one after the return would.
    return FAILED(result) && m_abort ? E_ABORT : result;
}

HRESULT EVarnSectionLoader::finish(HRESULT result) noexcept
{
    // The host waits for the last messages and the callback, so no step that fails may keep the later ones from
    // running.
    if (SUCCEEDED(result)) {
        ignoringFailure([&] { data().refreshViews(); });
        ignoringFailure([&] { send(SectionLoadPrivateDataMessage(token(), result)); });
    }
    ignoringFailure([&] { data().loadFinished(result); });
    ignoringFailure([&] { send(SectionLoadEndMessage(token(), &m_privateData, result)); });
    ignoringFailure([&] { send(SectionLoadCompleteMessage(token(), &m_privateData, result)); });
    ignoringFailure([&] { notifyCallback(); });
    return result;
}

void EVarnSectionLoader::send(GVZAppMessage&& message) const
{
    if (GVZAppSection* section = data().getLoaderSection())
        section->dispatch(message);
}

void EVarnSectionLoader::reportError(const GVZException* cause) const
{
    if (GVZAppSection* section = data().getLoaderSection())
        reportLoadError(*section, cause);
}
