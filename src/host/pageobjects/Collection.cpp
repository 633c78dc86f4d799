/*
 * Keeps COM objects in a list counted from 1, in which they can also be found by key. The entries
 * hold the order, and indexByKey maps each key that is not empty to its entry's position, so
 * whatever adds or removes an entry must update both under the one lock.
 */
#include "host/pageobjects/Collection.h"

// An item that leaves the list is released only after the lock is left: its destructor may use the collection.
namespace Host {

Collection::Entry& Collection::List::at(std::int32_t index)
{
    if (index < 1 || index > count())
        throw ComError(E_INVALIDARG);
    return entries[index - 1];
}

std::int32_t Collection::List::indexOf(BSTR key) const
{
    const auto found = indexByKey.find(bstrView(key));
    // 0 can stand for an unknown key because positions start at 1.
    return found == indexByKey.end() ? 0 : found->second;
}

HRESULT Collection::get_Count(std::int32_t* count)
{
    return m_list.with([&](const List& list) { return returnValue(count, list.count()); });
}

HRESULT Collection::get_Item(VARIANT indexOrKey, IDispatch** item)
{
    if (!item)
        return E_POINTER;
    *item = nullptr;
    return m_list.with([&](List& list) {
        if (indexOrKey.vt == VT_I4)
            return list.at(indexOrKey.lVal).item.copyTo(item);
        if (indexOrKey.vt != VT_BSTR)
            return E_INVALIDARG;
        const std::int32_t index = list.indexOf(indexOrKey.bstrVal);
        // An unknown key gives S_FALSE and a null item, whereas an index outside the list makes
        // at() throw.
        return index == 0 ? S_FALSE : list.at(index).item.copyTo(item);
    });
}

HRESULT Collection::get_Key(std::int32_t index, BSTR* key)
{
    return m_list.with([&](List& list) { return returnText(key, list.at(index).key.view()); });
}

HRESULT Collection::get_Index(BSTR key, std::int32_t* index)
{
    if (!index)
        return E_POINTER;
    return m_list.with([&](const List& list) {
        *index = list.indexOf(key);
        return *index == 0 ? S_FALSE : S_OK;
    });
}

HRESULT Collection::Add(IUnknown* item, BSTR key)
{
    CComPtr<IDispatch> object = queryInterface<IDispatch>(item);
    if (!object)
        return E_INVALIDARG;
    return m_list.with([&](List& list) {
        // While the list is not keyed, the given key is ignored and the item is appended.
        BSTR usedKey = list.keyed ? key : nullptr;
        if (const std::int32_t index = list.indexOf(usedKey)) {
            // A known key keeps its position and gets the new item. The old one moves into
            // `object`, which outlives the lock.
            std::swap(list.at(index).item, object);
            return S_OK;
        }
        const Entry& added = list.entries.emplace_back(Entry{object, GVZCore::GVZString(bstrView(usedKey))});
        try {
            // The count already includes the new entry, so it is that entry's position.
            if (!added.key.empty())
                list.indexByKey.emplace(added.key, list.count());
        } catch (...) {
            // Without its key in the map the entry could not be found, so it is taken off again
            // and the list stays as it was.
            list.entries.pop_back();
            throw;
        }
        return S_OK;
    });
}

HRESULT Collection::Remove(std::int32_t index)
{
    Entry removed;
    return m_list.with([&](List& list) {
        removed = std::move(list.at(index));
        list.entries.erase(list.entries.begin() + (index - 1));
        list.indexByKey.erase(removed.key);
        // Later entries have moved down by one. After removing 2 from a, b and c, the key of c
        // goes from 3 to 2 and a stays at 1.
        for (auto& [key, position] : list.indexByKey) {
            if (position > index)
                --position;
        }
        return S_OK;
    });
}

HRESULT Collection::RemoveAll()
{
    std::vector<Entry> removed;
    return m_list.with([&](List& list) {
        removed.swap(list.entries);
        list.indexByKey.clear();
        return S_OK;
    });
}

} // namespace Host
