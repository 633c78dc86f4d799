#pragma once

#include "gvzcore/SkipList.h"

#include <map>

namespace GVZCore {

/// An ordered map with a two-part key, such as a property's category and name. It never owns what its values point
/// to. Iterators walk the second keys and values, in the order of both keys; they borrow the list, and stay usable
/// until their own entry is erased.
template <class K1, class K2, class V, class Less1 = tGVZCompareLess<K1>, class Less2 = tGVZCompareLess<K2>>
class GVZChainedSkipList
{
    using Chain = std::map<K2, V, Less2>;
    using Chains = std::map<K1, Chain, Less1>; // no chain is ever empty

    /// An entry of a chain, from which the walk goes on to the next chain unless it keeps to one. Past the end only
    /// the chain counts.
    template <class Outer, class Inner>
    struct Place
    {
        Outer chain, end;
        Inner entry;
        bool oneChain;

        auto& operator*() const { return *entry; }
        Place& operator++()
        {
            if (++entry == chain->second.end()) {
                chain = oneChain ? end : std::next(chain);
                if (chain != end)
                    entry = chain->second.begin();
            }
            return *this;
        }
        bool operator==(const Place& other) const
        {
            return chain == other.chain && (chain == end || entry == other.entry);
        }
    };

    template <class Value, class Outer, class Inner>
    class EntryIterator final : public GVZPositionIterator<GVZKVIterator<K2, Value>, Place<Outer, Inner>>
    {
        using Walk = GVZPositionIterator<GVZKVIterator<K2, Value>, Place<Outer, Inner>>;

    public:
        /// Walks from `start`, which lies in the chain `first`, to the end of that chain or of them all.
        EntryIterator(Outer first, Outer end, Inner start, bool oneChain)
            : Walk({first, end, start, oneChain}, {end, end, start, oneChain})
        {}

        const K2& key() override { return current(u"Cannot get key from iterator").first; }
        Value& value() override { return current(u"Cannot get value from iterator").second; }

    private:
        auto& current(const char16_t* pastChain, const std::source_location& where = std::source_location::current())
        {
            if (this->valid())
                return *this->position();
            if (this->position().oneChain)
                throw GVZIllegalStateException(pastChain, where);
            throw GVZDoesNotExistException(u"No more elements", where);
        }
    };

public:
    using Iterator = EntryIterator<V, typename Chains::iterator, typename Chain::iterator>;
    using ConstIterator = EntryIterator<const V, typename Chains::const_iterator, typename Chain::const_iterator>;

    void clear() noexcept { m_chains.clear(); }
    bool empty() const noexcept { return m_chains.empty(); }
    std::size_t size(const K1& key1) const
    {
        const auto chain = m_chains.find(key1);
        return chain == m_chains.end() ? 0 : chain->second.size();
    }
    std::size_t size() const noexcept
    {
        std::size_t total = 0;
        for (const auto& [key1, chain] : m_chains)
            total += chain.size();
        return total;
    }

    /// The entries under `key1`, from `key2` on when that is given; null when there are none under `key1`.
    std::unique_ptr<Iterator> iterator(const K1& key1, const K2& key2) { return walk<Iterator>(m_chains, key1, &key2); }
    std::unique_ptr<Iterator> iterator(const K1& key1) { return walk<Iterator>(m_chains, key1, nullptr); }
    std::unique_ptr<Iterator> iterator() { return walkAll<Iterator>(m_chains); }
    std::unique_ptr<ConstIterator> constIterator(const K1& key1, const K2& key2) const
    {
        return walk<ConstIterator>(m_chains, key1, &key2);
    }
    std::unique_ptr<ConstIterator> constIterator(const K1& key1) const
    {
        return walk<ConstIterator>(m_chains, key1, nullptr);
    }
    std::unique_ptr<ConstIterator> constIterator() const { return walkAll<ConstIterator>(m_chains); }

    /// The stored value, or null.
    V* find(const K1& key1, const K2& key2) { return const_cast<V*>(std::as_const(*this).find(key1, key2)); }
    const V* find(const K1& key1, const K2& key2) const
    {
        const auto chain = m_chains.find(key1);
        if (chain == m_chains.end())
            return nullptr;
        const auto entry = chain->second.find(key2);
        return entry == chain->second.end() ? nullptr : &entry->second;
    }

    bool erase(const K1& key1, const K2& key2)
    {
        const auto chain = m_chains.find(key1);
        if (chain == m_chains.end() || chain->second.erase(key2) == 0)
            return false;
        if (chain->second.empty())
            m_chains.erase(chain);
        return true;
    }
    bool erase(const K1& key1) { return m_chains.erase(key1) != 0; }

    /// True when the pair of keys is new. Otherwise, with `replace`, the entry takes the value.
    bool insert(const K1& key1, const K2& key2, V value, bool replace = true)
    {
        const auto chain = m_chains.find(key1);
        if (chain == m_chains.end()) {
            Chain first;
            allocating(u"Failed to allocate node", [&] { first.emplace(key2, std::move(value)); });
            allocating(u"Failed to allocate chain", [&] { m_chains.emplace(key1, std::move(first)); });
            return true;
        }
        return allocating(u"Failed to allocate node", [&] {
            return replace ? chain->second.insert_or_assign(key2, std::move(value)).second
                           : chain->second.try_emplace(key2, std::move(value)).second;
        });
    }

private:
    template <class Walker>
    static std::unique_ptr<Walker> walk(auto& chains, const K1& key1, const K2* key2)
    {
        const auto chain = chains.find(key1);
        if (chain == chains.end())
            return nullptr;
        const auto start = key2 ? chain->second.find(*key2) : chain->second.begin();
        const auto first = start == chain->second.end() ? chains.end() : chain;
        return allocate<Walker>(u"Failed to allocate iterator", first, chains.end(), start, true);
    }

    template <class Walker>
    static std::unique_ptr<Walker> walkAll(auto& chains)
    {
        using Inner = decltype(chains.begin()->second.begin());
        const Inner start = chains.empty() ? Inner() : chains.begin()->second.begin();
        return allocate<Walker>(u"Failed to allocate iterator", chains.begin(), chains.end(), start, false);
    }

    Chains m_chains;
};

template <class V>
using GVZStringKeyChainedSkipList = GVZChainedSkipList<GVZString, GVZString, V>;

} // namespace GVZCore
