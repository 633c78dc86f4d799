#pragma once

#include "evarncore/loader/EVarnSectionLoaderData.h"
#include "evarncore/loader/EVarnSectionLoaderPrivateData.h"
#include "evarncore/loader/SectionLoader.h"
#include "gvzcore/Exception.h"
#include "gvzcore/Owner.h"
#include "platform/com/ComPtr.h"

#include <atomic>

namespace GVZApplicationFramework {
class GVZAppMessage;
}

namespace GVZToolkit {
class GVZResource;
}

/// Loads one sheet into its scene, and tells the host with the messages of LoadMessages.h.
///
/// Make and destroy it on the host's thread. The sheet must not be released or deleted while a load runs; if it is
/// deleted earlier, the loader does nothing. A loader can be run again, but one that was aborted stays so.
class EVarnSectionLoader : public SectionLoader, public GVZCore::GVZOwner
{
public:
    /// Throws GVZNullPointerException for null, and std::bad_alloc.
    explicit EVarnSectionLoader(EVarnSectionLoaderData* data);
    EVarnSectionLoader(const EVarnSectionLoader&) = delete;
    EVarnSectionLoader& operator=(const EVarnSectionLoader&) = delete;
    ~EVarnSectionLoader() override;

    /// The roles of the resources to load, in order; fonts must come before the graphics that use them. The list is
    /// borrowed. Set it before the work begins: without one the load fails.
    void setRoles(const std::vector<GVZCore::GVZString>* roles) noexcept { m_roles = roles; }

    /// Runs _Load() so that a crash on this thread ends as a failed load. Never throws.
    void begin() override;
    void suspend() override;
    void resume() override;
    void end() override;
    /// Never throws, and always ends with SectionLoadEndMessage, SectionLoadCompleteMessage and the callback. E_ABORT
    /// when the load was aborted. While another load of the sheet runs, on any thread, it is E_FAIL at once, and the
    /// sheet and its scene are left to that load.
    HRESULT _Load() override;

    void notifyOwnableDeletion(GVZCore::IGVZOwnable& ownable) override;

private:
    HRESULT bringIntoScene();
    /// Draws a loaded sheet again; E_FAIL when a handler of its messages destroyed the scene meanwhile.
    HRESULT showAgain();
    HRESULT loadPage();
    /// S_OK for an item that the host skips, E_ABORT once the load is aborted, and otherwise the first failure or
    /// what loadResource() gives. `found` gets the item, or null when it could not be fetched.
    HRESULT loadItem(IZrCollection& resources, std::int32_t index, CComPtr<IDispatch>& found);
    /// Tells the host of the resource, and returns whether the host wants it loaded.
    bool announce(GVZToolkit::GVZResource& resource);
    HRESULT recordOutcome(HRESULT result);
    /// Clears the scene of a load that failed. Returns the load's result.
    HRESULT settle(HRESULT result) noexcept;
    HRESULT finish(HRESULT result) noexcept;

    EVarnSectionLoaderData& data() const noexcept { return *m_data; }
    std::uint32_t token() const { return *data().getToken(); }
    void send(GVZApplicationFramework::GVZAppMessage&& message) const;
    void reportError(const GVZCore::GVZException* cause = nullptr) const;

    std::atomic<EVarnSectionLoaderData*> m_data;
    const std::vector<GVZCore::GVZString>* m_roles = nullptr;
    std::atomic<bool> m_abort = false;
    EVarnSectionLoaderPrivateData m_privateData;
};
