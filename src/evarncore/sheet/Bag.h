#pragma once

#include "pageobjects/Collection.h"
#include "platform/com/Bstr.h"
#include "platform/com/Result.h"

#include <new>

/// What a lookup in a sheet's bag makes of a bag that fails to answer.
enum class BagFailure
{
    kAsMissing, ///< the same as an item that is not there
    kThrown,    ///< a ComError with the bag's result
};

/// The item of the bag under `key`, one of the names in EVarnCoreUtil, as a `T`: null without a bag, such an item or
/// that interface. Throws std::bad_alloc for a key that the library had no memory to make.
template <class T = IZrCollection>
CComPtr<T> bagItem(const CComPtr<IZrCollection>& bag, const CComBSTR& key, BagFailure failure = BagFailure::kAsMissing)
{
    if (!key.get())
        throw std::bad_alloc();
    if (failure == BagFailure::kAsMissing || !bag)
        return itemByKey<T>(bag.get(), key.view());
    CComPtr<IDispatch> item;
    if (const HRESULT result = bag->get_Item(CComVariant(key.view()), item.put()); FAILED(result))
        throw ComError(result);
    return item.as<T>();
}
