#pragma once

#include "gvzcore/Functors.h"
#include "gvzcore/Iterator.h"

#include <cstdint>
#include <map>

namespace GVZCore {

/// The toolkits' ordered map with unique keys. It never owns what its values point to and takes no lock. An iterator
/// stays usable while other entries come and go, but not once its own entry is erased.
///
/// The entries live in a balanced tree, which gives the same order and bounds as a randomised list without needing a
/// random source in the host's process. begin() and end() walk them as (key, value) pairs without allocating.
template <class K, class V, class Less = tGVZCompareLess<K>>
class GVZSkipList
{
    using Map = std::map<K, V, Less>;

    template <class Value, class Position>
    class EntryIterator final : public GVZPositionIterator<GVZKVIterator<K, Value>, Position>
    {
    public:
        using GVZPositionIterator<GVZKVIterator<K, Value>, Position>::GVZPositionIterator;

        const K& key() override
        {
            if (!this->valid())
                throw GVZIllegalStateException(u"Cannot get key from iterator");
            return this->position()->first;
        }
        Value& value() override
        {
            if (!this->valid())
                throw GVZIllegalStateException(u"Cannot get value from iterator");
            return this->position()->second;
        }
    };

public:
    using Iterator = EntryIterator<V, typename Map::iterator>;
    using ConstIterator = EntryIterator<const V, typename Map::const_iterator>;

    void clear() noexcept { m_entries.clear(); }
    std::size_t size() const noexcept { return m_entries.size(); }
    bool empty() const noexcept { return m_entries.empty(); }

    /// From the entry with this key to the end; not valid when there is no such entry.
    std::unique_ptr<Iterator> iteratorFromKey(const K& key) { return walk<Iterator>(m_entries.find(key), end()); }
    std::unique_ptr<Iterator> iterator() { return walk<Iterator>(begin(), end()); }
    std::unique_ptr<ConstIterator> constIteratorFromKey(const K& key) const
    {
        return walk<ConstIterator>(m_entries.find(key), end());
    }
    std::unique_ptr<ConstIterator> constIterator() const { return walk<ConstIterator>(begin(), end()); }

    /// The stored value, or null.
    V* find(const K& key) { return valueAt(m_entries.find(key)); }
    const V* find(const K& key) const { return valueAt(m_entries.find(key)); }
    /// A copy of the stored value, or V() (null, for pointers) when the key is absent.
    V lookup(const K& key) const
    {
        const V* value = find(key);
        return value ? *value : V();
    }

    /// By position in key order, at a cost linear in `index`.
    const K& key(std::size_t index) { return entryAt(index).first; }
    V& value(std::size_t index) { return entryAt(index).second; }

    bool erase(const K& key)
    {
        const auto entry = m_entries.find(key);
        if (entry == end())
            return false;
        m_entries.erase(entry);
        return true;
    }

    /// True when the key is new. Otherwise, with `replace`, the entry takes both the key and the value.
    bool insert(const K& key, V value, bool replace = true)
    {
        const auto entry = m_entries.lower_bound(key);
        if (entry == end() || Less{}(key, entry->first)) {
            allocating(u"Failed to allocate node", [&] { m_entries.emplace_hint(entry, key, std::move(value)); });
            return true;
        }
        if (replace) {
            entry->second = std::move(value);
            // Equal texts may live at different addresses, and the old one may be about to be freed.
            if constexpr (std::is_pointer_v<K>) {
                auto node = m_entries.extract(entry);
                node.key() = key;
                m_entries.insert(std::move(node));
            }
        }
        return false;
    }

    auto begin() noexcept { return m_entries.begin(); }
    auto end() noexcept { return m_entries.end(); }
    auto begin() const noexcept { return m_entries.begin(); }
    auto end() const noexcept { return m_entries.end(); }

private:
    template <class Walker, class Position>
    static std::unique_ptr<Walker> walk(Position first, Position last)
    {
        return allocate<Walker>(u"Failed to allocate iterator", first, last);
    }

    auto* valueAt(auto position) const { return position == m_entries.end() ? nullptr : &position->second; }

    auto& entryAt(std::size_t index, const std::source_location& where = std::source_location::current())
    {
        if (index >= size())
            throw GVZOverflowException(u"Index exceeds list size", where);
        return *std::next(begin(), static_cast<std::ptrdiff_t>(index));
    }

    Map m_entries;
};

template <class V>
using GVZStringKeySkipList = GVZSkipList<GVZString, V>;

/// Keeps the caller's key pointers: their text must stay alive and unchanged while the entry exists.
template <class V>
using GVZWCharKeySkipList = GVZSkipList<const char16_t*, V, tGVZWCharCompareLess>;

} // namespace GVZCore
