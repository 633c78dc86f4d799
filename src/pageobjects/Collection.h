#pragma once

#include "platform/com/Bstr.h"
#include "platform/com/ComPtr.h"
#include "platform/com/Variant.h"

#include <string_view>
#include <vector>

inline constexpr CLSID CLSID_ZrCollection = guidOf("{72B269AA-CE36-443E-A6F4-1508805E5925}");

/// A list of automation objects, counted from 1. In a keyed collection they can also be found by key. Like every page
/// object it may be used from several threads; each call is atomic.
struct IZrCollection : IDispatch
{
    COM_INTERFACE(IZrCollection, IDispatch, "{7F25C648-F6D4-400E-A3E3-7FEBC5D1B829}");

    virtual HRESULT get_Count(std::int32_t* count) = 0;
    /// By a VT_I4 index (E_INVALIDARG outside the list) or a VT_BSTR key (S_FALSE and null for an unknown one).
    virtual HRESULT get_Item(VARIANT indexOrKey, IDispatch** item) = 0;
    /// Empty for an item without a key.
    virtual HRESULT get_Key(std::int32_t index, BSTR* key) = 0;
    COM_UNUSED_SLOT(10);
    /// S_FALSE and 0 for an unknown key.
    virtual HRESULT get_Index(BSTR key, std::int32_t* index) = 0;
    virtual HRESULT get_Keyed(VARIANT_BOOL* keyed) = 0;
    /// A new collection is not keyed, and ignores the keys that it is given.
    virtual HRESULT put_Keyed(VARIANT_BOOL keyed) = 0;
    /// Appends an object that offers IDispatch, or puts it in the place of the one that has its key. The key may be
    /// null.
    virtual HRESULT Add(IUnknown* item, BSTR key) = 0;
    virtual HRESULT Remove(std::int32_t index) = 0;
    virtual HRESULT RemoveAll() = 0;
    COM_UNUSED_SLOT(17);
    /// Answers as get_Item() does.
    virtual HRESULT Find(VARIANT indexOrKey, IDispatch** item) = 0;
};

/// The item with `key` as a `T`; null without a collection, such an item or that interface.
template <class T = IDispatch>
CComPtr<T> itemByKey(IZrCollection* collection, std::u16string_view key)
{
    CComPtr<IDispatch> item;
    if (!collection || FAILED(collection->get_Item(CComVariant(key), item.put())))
        return nullptr;
    return item.as<T>();
}

/// Takes out the item with `key`; nothing happens without a collection or such an item.
inline void removeByKey(IZrCollection* collection, std::u16string_view key)
{
    std::int32_t place = 0;
    if (collection && collection->get_Index(CComBSTR(key).get(), &place) == S_OK && place > 0)
        collection->Remove(place);
}

/// The item at `index` as a `T`; null when it cannot be read or lacks that interface.
template <class T = IDispatch>
CComPtr<T> itemAt(IZrCollection& collection, std::int32_t index)
{
    CComPtr<IDispatch> item;
    if (collection.get_Item(CComVariant(index), item.put()) != S_OK)
        return nullptr;
    return item.as<T>();
}

/// 0 without a collection.
inline std::int32_t countOf(IZrCollection* collection)
{
    std::int32_t count = 0;
    return collection && SUCCEEDED(collection->get_Count(&count)) ? count : 0;
}

/// The items that can be read and are a `T`, in order; none without a collection.
template <class T = IDispatch>
std::vector<CComPtr<T>> itemsOf(IZrCollection* collection)
{
    std::vector<CComPtr<T>> items;
    for (std::int32_t index = 1, count = countOf(collection); index <= count; ++index) {
        if (CComPtr<T> item = itemAt<T>(*collection, index))
            items.push_back(std::move(item));
    }
    return items;
}
