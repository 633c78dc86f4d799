/*
 * Keeps the tokens of a sheet's observables in step with the numbers that its graphics streams are
 * given. A resource is first registered through updateToken(); _makeToken() can then build tokens
 * for the observables it draws, and a later updateToken() moves those tokens to the new number.
 * Two maps carry this: resource id to number, and number to its last holder. The plain overrides
 * take the lock and pass on to the base class.
 */
#include "evarncore/K2DObservableCacheImpl.h"

#include "evarncore/Internal.h"
#include "objectframework/ObservableUtility.h"

#include <limits>

void K2DObservableCacheImpl::setSection(GVZSection* section)
{
    const auto held = hold();
    m_section = section;
}

std::optional<std::int32_t> K2DObservableCacheImpl::findNumber(const GVZString& resourceID) const
{
    const auto held = hold();
    const auto entry = m_numberByResourceID.find(resourceID);
    return entry == m_numberByResourceID.end() ? std::nullopt : std::optional(entry->second);
}

Observable* K2DObservableCacheImpl::findByNode(const GVZString& resourceID, std::int32_t node)
{
    // Taken again inside findNumber() and findByToken(), so the lock has to be re-entrant.
    const auto held = hold();
    const std::optional<std::int32_t> number = findNumber(resourceID);
    if (!number)
        return nullptr;
    // Under the placeholder only the resource id tells streams apart, so the probe must carry it.
    K2DObservableToken token(*number, node, resourceID);
    return findByToken(&token);
}

void K2DObservableCacheImpl::updateToken(ObservableToken* token)
{
    const auto* update = dynamic_cast<const K2DObservableToken*>(token);
    if (!update)
        return;

    const auto held = hold();
    const GVZString resourceID = update->resourceID();
    const std::int32_t number = update->number();
    if (number != K2DObservableToken::kPlaceholder) {
        // Nobody holds a number that nobody was given.
        auto [holder, fresh] = m_resourceIDByNumber.try_emplace(number);
        // Tokens with real numbers are ordered by number and node alone. If A holds 5 and B now
        // gets 5, A's tokens must leave for -1 before B's arrive, or the two sets would collide.
        // An A that has since moved to 7 is left alone.
        if (!fresh && holder->second != resourceID && findNumber(holder->second) == number)
            renumber(holder->second, K2DObservableToken::kPlaceholder);
        holder->second = resourceID;
    }
    renumber(resourceID, number);
}

void K2DObservableCacheImpl::renumber(const GVZString& resourceID, std::int32_t number)
{
    // A new resource is stored with its number and returns below: _makeToken() refuses
    // unregistered resources, so there are no tokens to move.
    std::int32_t& registered = m_numberByResourceID.try_emplace(resourceID, number).first->second;
    if (registered == number)
        return;

    // No two resources have one number, so the tokens of this one stand together, and alone, between these two.
    using Nodes = std::numeric_limits<std::int32_t>;
    K2DObservableToken first(registered, Nodes::min(), resourceID);
    K2DObservableToken last(registered, Nodes::max(), resourceID);
    _changeTokens(first, last,
                  [number](ObservableToken& token) { static_cast<K2DObservableToken&>(token).setNumber(number); });
    registered = number;
}

void K2DObservableCacheImpl::add(Observable* observable)
{
    const auto held = hold();
    ObservableCache::add(observable);
}

ObservableInstance& K2DObservableCacheImpl::adopt(std::unique_ptr<ObservableInstance> observable)
{
    const auto held = hold();
    return ObservableCache::adopt(std::move(observable));
}

Observable* K2DObservableCacheImpl::findByToken(ObservableToken* token)
{
    const auto held = hold();
    return ObservableCache::findByToken(token);
}

Observable* K2DObservableCacheImpl::findObservable(Observable* observable)
{
    const auto held = hold();
    return ObservableCache::findObservable(observable);
}

ObservableInstance* K2DObservableCacheImpl::findAdopted(GVZInstance* instance)
{
    const auto held = hold();
    return ObservableCache::findAdopted(instance);
}

void K2DObservableCacheImpl::notifyOwnableDeletion(IGVZOwnable& ownable)
{
    const auto held = hold();
    ObservableCache::notifyOwnableDeletion(ownable);
}

void K2DObservableCacheImpl::_makeToken(Observable* observable, ObservableToken::Provider* provider)
{
    if (!observable || !m_section)
        return;

    const ObservableUtility utility;
    ObservableUtility::ResourceIDCollector resources;
    ObservableUtility::GraphicsIDCollector nodes;
    utility.getResourceIDs(observable, this, &resources, m_section);
    utility.getGraphicsIDs(observable, &nodes, m_section);
    // An observable drawn by several resources, or by none, gets no token; this is not an error.
    if (resources.getResourceIDs().size() != 1 || nodes.getGraphicsIDs().empty())
        return;

    const GVZString& resourceID = resources.getResourceIDs().front();
    const std::optional<std::int32_t> number = findNumber(resourceID);
    if (!number)
        throw GVZUnexpectedException(u"Resource ID is not registered.");
    // An id above 2147483647 turns negative here, so renumber() has to start its range at the
    // lowest node, not at 0.
    for (const std::uint32_t node : nodes.getGraphicsIDs())
        provider->add(std::make_unique<K2DObservableToken>(*number, static_cast<std::int32_t>(node), resourceID));
}
