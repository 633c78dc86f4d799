#pragma once

#include "gvzcore/ansi/String.h"
#include "host/pageobjects/Guarded.h"
#include "pageobjects/Collection.h"
#include "platform/com/ComObject.h"

#include <string_view>
#include <unordered_map>
#include <vector>

namespace Host {

class Collection final : public ComObject<IZrCollection>
{
public:
    HRESULT get_Count(std::int32_t* count) override;
    HRESULT get_Item(VARIANT indexOrKey, IDispatch** item) override;
    HRESULT get_Key(std::int32_t index, BSTR* key) override;
    HRESULT get_Index(BSTR key, std::int32_t* index) override;
    HRESULT get_Keyed(VARIANT_BOOL* keyed) override { return m_list.get(&List::keyed, keyed); }
    HRESULT put_Keyed(VARIANT_BOOL keyed) override { return m_list.put(&List::keyed, keyed); }
    HRESULT Add(IUnknown* item, BSTR key) override;
    HRESULT Remove(std::int32_t index) override;
    HRESULT RemoveAll() override;
    HRESULT Find(VARIANT indexOrKey, IDispatch** item) override { return get_Item(indexOrKey, item); }

private:
    struct Entry
    {
        CComPtr<IDispatch> item;
        /// A key of the usual length, an object id, needs no memory of its own.
        GVZCore::GVZString key;
    };

    struct List
    {
        std::int32_t count() const noexcept { return static_cast<std::int32_t>(entries.size()); }
        /// Throws ComError(E_INVALIDARG) outside the list.
        Entry& at(std::int32_t index);
        /// 0 for an unknown key.
        std::int32_t indexOf(BSTR key) const;

        std::vector<Entry> entries;
        /// Finds a key by the view that a BSTR gives, without copying it.
        std::unordered_map<GVZCore::GVZString, std::int32_t, GVZCore::TextHash, std::equal_to<>> indexByKey;
        VARIANT_BOOL keyed = VARIANT_FALSE;
    };

    Guarded<List> m_list;
};

} // namespace Host
