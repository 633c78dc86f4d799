#pragma once

#include "evarncore/K2DObservableToken.h"
#include "objectframework/ObservableCache.h"
#include "platform/windows/CriticalSection.h"

#include <memory_resource>
#include <optional>
#include <unordered_map>

namespace GVZToolkit {
class GVZInstance;
class GVZSection;
} // namespace GVZToolkit

/// A sheet's observables, found by the stream numbers and node ids that the scene reports.
///
/// The loader's thread renumbers the tokens while the host's thread adds and looks up, so every operation takes the
/// cache's lock. Whoever walks getTokenMap() or calls makeMissingTokens() during a load must hold() it meanwhile.
class K2DObservableCacheImpl final : public ObjectFramework::ObservableCache
{
public:
    [[nodiscard]] std::unique_lock<CRITICAL_SECTION> hold() const { return std::unique_lock(m_lock); }

    /// Borrows the section whose resources draw the observables. Without one they get no tokens.
    void setSection(GVZToolkit::GVZSection* section);

    /// The number that a graphics resource is registered with, which may be the placeholder.
    std::optional<std::int32_t> findNumber(const GVZCore::GVZString& resourceID) const;
    /// The observable that a node of that resource's stream draws, whether the stream is loaded or not; or null.
    ObjectFramework::Observable* findByNode(const GVZCore::GVZString& resourceID, std::int32_t node);

    /// Registers the resource of a K2DObservableToken under its number, and renumbers its tokens. A resource that
    /// still has that number from an earlier load goes back to the placeholder.
    void updateToken(ObjectFramework::ObservableToken* token) override;

    /// Throws GVZUnexpectedException when the resource that draws the observable is not registered.
    void add(ObjectFramework::Observable* observable) override;
    ObjectFramework::ObservableInstance&
    adopt(std::unique_ptr<ObjectFramework::ObservableInstance> observable) override;
    ObjectFramework::Observable* findByToken(ObjectFramework::ObservableToken* token) override;
    ObjectFramework::Observable* findObservable(ObjectFramework::Observable* observable) override;
    ObjectFramework::ObservableInstance* findAdopted(GVZToolkit::GVZInstance* instance) override;
    void notifyOwnableDeletion(GVZCore::IGVZOwnable& ownable) override;

protected:
    void _makeToken(ObjectFramework::Observable* observable,
                    ObjectFramework::ObservableToken::Provider* provider) override;

private:
    void renumber(const GVZCore::GVZString& resourceID, std::int32_t number);

    mutable CRITICAL_SECTION m_lock;
    GVZToolkit::GVZSection* m_section = nullptr;
    /// Every stream of a page is registered as it is drawn, and none leaves: the entries lie together, and go back to
    /// the heap in a few large blocks.
    std::pmr::unsynchronized_pool_resource m_registrations;
    std::pmr::unordered_map<GVZCore::GVZString, std::int32_t> m_numberByResourceID{&m_registrations};
    /// Who was given each number last.
    std::pmr::unordered_map<std::int32_t, GVZCore::GVZString> m_resourceIDByNumber{&m_registrations};
};
