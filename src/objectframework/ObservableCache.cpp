/*
 * Owns observables and finds them again by equivalence, by token or by instance. enter() files an
 * observable by address, in an ordered set and in a list that keeps the order of addition;
 * makeTokens() then adds the tokens of those that are graphics. Each entry keeps its iterators
 * into the other containers, so forget() can remove everything without comparing, even when the
 * observable is already being destroyed.
 */
#include "objectframework/ObservableCache.h"

#include "gvzcore/Exception.h"
#include "objectframework/ObservableUtility.h"

#include <algorithm>
#include <exception>
#include <utility>

namespace ObjectFramework {

ObservableCache::~ObservableCache()
{
    // One at a time, because the watchers of an observable may delete others when they hear of its end.
    while (m_first) {
        Observable* observable = *m_first->observable;
        // Forgotten before it is released, so that the notification of its end finds no entry.
        forget(m_entryByAddress.find(observable));
        releaseOwnable(*this, observable);
    }
}

void ObservableCache::add(Observable* observable)
{
    if (!observable)
        return;

    // If _makeToken() throws, the observable stays cached without tokens, and makeMissingTokens()
    // can try again.
    makeTokens(enter(*observable), *observable);
}

void ObservableCache::makeMissingTokens()
{
    std::exception_ptr failure;
    // A failure does not keep the later observables from their tokens; the first one is reported
    // at the end.
    for (Entry* entry = m_first; entry; entry = entry->next) {
        try {
            makeTokens(*entry, **entry->observable);
        } catch (...) {
            if (!failure)
                failure = std::current_exception();
        }
    }
    if (failure)
        std::rethrow_exception(failure);
}

void ObservableCache::makeTokens(Entry& entry, Observable& observable)
{
    if (!entry.tokens.empty() || !dynamic_cast<ObservableGraphics*>(&observable))
        return;

    ObservableUtility::TokenCollector collector;
    _makeToken(&observable, &collector);
    auto& tokens = collector.getTokens();
    // Room is made beforehand, so that push_back() cannot throw once a token is in the map and
    // leave it there unknown to its entry.
    entry.tokens.reserve(tokens.size());
    for (std::unique_ptr<ObservableToken>& token : tokens) {
        token->own(*this);
        entry.tokens.push_back(m_observableByToken.emplace_hint(m_observableByToken.end(), token.get(), &observable));
        std::ignore = token.release();
    }
}

ObservableInstance& ObservableCache::adopt(std::unique_ptr<ObservableInstance> observable)
{
    const std::size_t adopted = m_adopted.size();
    const auto place = m_adopted.insert(m_adopted.end(), observable.get());
    const bool isFirst = m_adopted.size() != adopted;
    ObservableInstance* held = *place;
    // An equivalent that this cache still owns wins, and the argument is deleted on return. One
    // that has passed to another owner keeps its place in m_adopted, and the argument is cached
    // with the end iterator, which marks an entry without a place there.
    if (isFirst || held->owner() != this) {
        try {
            enter(*observable).adopted = isFirst ? place : m_adopted.end();
        } catch (...) {
            if (isFirst)
                m_adopted.erase(place);
            throw;
        }
        held = observable.release();
    }
    add(held);
    return *held;
}

ObservableInstance* ObservableCache::findAdopted(GVZToolkit::GVZInstance* instance)
{
    // No resource id comes before the empty one.
    ObservableInstanceSurrogate key(instance);
    const auto first = m_adopted.lower_bound(&key);
    return first != m_adopted.end() && (*first)->item() == instance ? *first : nullptr;
}

bool ObservableCache::ByIdentity::operator()(const ObservableInstance* a, const ObservableInstance* b) const
{
    return a->item() == b->item() ? a->resourceID() < b->resourceID() : std::less{}(a->item(), b->item());
}

/// Takes the observable over, or changes nothing.
ObservableCache::Entry& ObservableCache::enter(Observable& observable)
{
    const auto [address, isNew] = m_entryByAddress.try_emplace(&observable);
    // Adding again only takes the ownership back, which may have passed to another owner; place
    // and sequence stay as they were.
    if (!isNew) {
        observable.own(*this);
        return address->second;
    }

    // The allocation that may fail happens in a set apart, and moving the node over then needs
    // none.
    Observables node(&m_nodes); // a node moves only between sets that allocate alike
    try {
        node.insert(&observable);
        observable.own(*this);
    } catch (...) {
        m_entryByAddress.erase(address);
        throw;
    }
    Entry& entry = address->second;
    entry.observable = m_observables.insert(m_observables.end(), node.extract(node.begin()));
    entry.adopted = m_adopted.end();
    entry.sequence = m_nextSequence++;
    entry.previous = std::exchange(m_last, &entry);
    (entry.previous ? entry.previous->next : m_first) = &entry;
    return entry;
}

Observable* ObservableCache::findByToken(ObservableToken* token)
{
    if (!token)
        return nullptr;
    const auto first = m_observableByToken.lower_bound(token);
    // The first token that is not less may still be greater: among 3 and 7, a search for 5 lands
    // on 7, and as 5 < 7 the result is null.
    return first == m_observableByToken.end() || *token < *first->first ? nullptr : first->second;
}

Observable* ObservableCache::findObservable(Observable* observable)
{
    if (!observable)
        return nullptr;
    const auto first = m_observables.lower_bound(observable);
    return first == m_observables.end() || *observable < **first ? nullptr : *first;
}

void ObservableCache::notifyOwnableDeletion(IGVZOwnable& ownable)
{
    if (const auto address = m_entryByAddress.find(&ownable); address != m_entryByAddress.end()) {
        forget(address);
        return;
    }
    if (!dynamic_cast<ObservableToken*>(&ownable) || ownable.owner() == this)
        return;

    // The token may be past comparing, so it is sought by address.
    for (Entry* entry = m_first; entry; entry = entry->next) {
        const auto place = std::ranges::find_if(entry->tokens, [&](auto held) { return held->first == &ownable; });
        if (place != entry->tokens.end()) {
            m_observableByToken.erase(*place);
            entry->tokens.erase(place);
        }
    }
    throw GVZUnexpectedException(u"Unexpected ownable deletion.");
}

void ObservableCache::forget(EntryIndex::iterator address) noexcept
{
    // Moved out, because erasing the address destroys the entry while its iterators are still
    // needed.
    Entry entry = std::move(address->second);
    (entry.previous ? entry.previous->next : m_first) = entry.next;
    (entry.next ? entry.next->previous : m_last) = entry.previous;
    m_entryByAddress.erase(address);
    m_observables.erase(entry.observable);
    if (entry.adopted != m_adopted.end())
        m_adopted.erase(entry.adopted);
    for (const TokenMap::iterator place : entry.tokens)
        releaseOwnable(*this, m_observableByToken.extract(place).key());
}

void ObservableCache::_changeTokens(ObservableToken& first, ObservableToken& last,
                                    const std::function<void(ObservableToken&)>& change)
{
    // In the order of addition, so that equivalent tokens keep their order.
    std::map<std::uint64_t, Entry*> affected;
    // Both ends of the range count. The entries are gathered first, because changing a token moves
    // it within the map and would upset this walk.
    const auto end = m_observableByToken.upper_bound(&last);
    for (auto place = m_observableByToken.lower_bound(&first); place != end; ++place) {
        Entry& entry = m_entryByAddress.at(place->second);
        affected.emplace(entry.sequence, &entry);
    }

    for (const auto& [sequence, entry] : affected) {
        for (TokenMap::iterator& place : entry->tokens) {
            if (*place->first < first || last < *place->first)
                continue;
            // A key that changed inside the map would break its order. The extracted node goes
            // back without an allocation, and the entry takes the new iterator.
            auto node = m_observableByToken.extract(place);
            change(*node.key());
            place = m_observableByToken.insert(std::move(node));
        }
    }
}

} // namespace ObjectFramework
