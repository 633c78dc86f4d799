#pragma once

#include "gvzcore/InlineFirstVector.h"
#include "objectframework/ObservableToken.h"

#include <functional>
#include <map>
#include <memory_resource>
#include <set>
#include <unordered_map>
#include <vector>

namespace ObjectFramework {

/// Holds the observables of a sheet, and finds them by token or by an equivalent observable. A derived class says what
/// the tokens are. It takes no lock.
///
/// Of equivalent observables, and of equivalent tokens, the first one added answers. The others wait behind it and take
/// over when it is deleted, which is how a tree that was built again replaces the old one.
class ObservableCache : public GVZOwner
{
public:
    /// Equivalent tokens stand in the order in which they were added.
    using TokenMap = std::pmr::multimap<ObservableToken*, Observable*, tPointeeLess>;

    ObservableCache() = default;
    ObservableCache(const ObservableCache&) = delete;
    ObservableCache& operator=(const ObservableCache&) = delete;
    /// Deletes the observables and tokens whose primary owner it still is.
    ~ObservableCache() override;

    /// Drops a deleted observable with its tokens. A token that someone else deletes is dropped too, and reported with
    /// GVZUnexpectedException, which the token's destructor does not let out.
    void notifyOwnableDeletion(IGVZOwnable& ownable) override;

    /// Becomes the primary owner of `observable` and, if that has graphics and no tokens yet, makes them. When making
    /// them throws, the observable stays in the cache.
    virtual void add(Observable* observable);
    /// Makes the tokens of every observable with graphics that has none, as of those added before the derived class
    /// could tell them. Each gets its chance; the first failure is thrown at the end, and its observable stays without
    /// tokens.
    void makeMissingTokens();

    // Both give null when nothing is equivalent.
    virtual Observable* findByToken(ObservableToken* token);
    virtual Observable* findObservable(Observable* observable);

    /// Tells the cache what is now known about the graphics that `token` names. The token stays the caller's.
    virtual void updateToken(ObservableToken* token) = 0;
    /// The tokens must not be changed through this: see _changeTokens().
    virtual const TokenMap& getTokenMap() const { return m_observableByToken; }

protected:
    /// Hands the tokens of `observable` to `provider`.
    virtual void _makeToken(Observable* observable, ObservableToken::Provider* provider) = 0;

    /// Hands the tokens from `first` to `last`, inclusive, to `change`, which must not throw, and moves each to its new
    /// place in the order. The cost does not grow with the number of other tokens. After a throw nothing has changed.
    void _changeTokens(ObservableToken& first, ObservableToken& last,
                       const std::function<void(ObservableToken&)>& change);

public:
    /// add() that frees the observable when the cache fails to take it, or still owns an earlier one that it adopted
    /// for the very same instance and resource. Returns the one that it holds. Declared last, so that it takes no place
    /// among the operations above.
    virtual ObservableInstance& adopt(std::unique_ptr<ObservableInstance> observable);
    /// The observable that adopt() holds for `instance` itself, of the resource first in order; null when there is
    /// none. An equivalent one may be that of another instance with the same id. Declared last, as adopt() is.
    virtual ObservableInstance* findAdopted(GVZToolkit::GVZInstance* instance);

private:
    using Observables = std::pmr::multiset<Observable*, tPointeeLess>;

    /// Tells apart what is merely equivalent: instances may share an id.
    struct ByIdentity
    {
        bool operator()(const ObservableInstance* a, const ObservableInstance* b) const;
    };
    using Adopted = std::pmr::set<ObservableInstance*, ByIdentity>;

    /// Everything held for one observable, by position: dropping it compares nothing, and so reads no package model.
    struct Entry
    {
        Observables::iterator observable;
        Adopted::iterator adopted; // the end of m_adopted, unless this is the observable adopted for its identity
        GVZInlineFirstVector<TokenMap::iterator> tokens; // where its tokens stand in the token map
        std::uint64_t sequence = 0;                      // the order of addition
        // The entries in the order added, linked through themselves, which saves a node apiece.
        Entry* previous = nullptr;
        Entry* next = nullptr;
    };
    /// The entries stay in place when the index grows.
    using EntryIndex = std::pmr::unordered_map<const IGVZOwnable*, Entry>;

    Entry& enter(Observable& observable);
    void makeTokens(Entry& entry, Observable& observable);
    void forget(EntryIndex::iterator address) noexcept;

    /// Where the nodes of the indexes below come from. The nodes of one index lie together, and go back to the heap in
    /// a few large blocks when the cache goes: freed one at a time, each would make the allocator read its cold
    /// neighbours, which are the observables and the tokens.
    std::pmr::unsynchronized_pool_resource m_nodes;
    // Observables and their tokens mostly come in their order, so each goes in at the end of these where it can: one
    // comparison, with the last one added, where a search would read the pointees of a whole path.
    Observables m_observables{&m_nodes};
    Adopted m_adopted{&m_nodes};
    TokenMap m_observableByToken{&m_nodes};
    EntryIndex m_entryByAddress{&m_nodes};
    Entry* m_first = nullptr;
    Entry* m_last = nullptr;
    std::uint64_t m_nextSequence = 0;
};

} // namespace ObjectFramework
