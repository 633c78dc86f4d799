#pragma once

#include "pageobjects/Collection.h"
#include "platform/com/ComObject.h"

#include <utility>

namespace TestSupport {

/// A collection of the host's that hands every call on to `inner`, which it holds; a test overrides the calls that it
/// watches or changes.
class ForwardedCollection : public ComObject<IZrCollection>
{
public:
    explicit ForwardedCollection(CComPtr<IZrCollection> inner) : m_inner(std::move(inner)) {}

    HRESULT get_Count(std::int32_t* count) override { return m_inner->get_Count(count); }
    HRESULT get_Item(VARIANT indexOrKey, IDispatch** item) override { return m_inner->get_Item(indexOrKey, item); }
    HRESULT get_Key(std::int32_t index, BSTR* key) override { return m_inner->get_Key(index, key); }
    HRESULT get_Index(BSTR key, std::int32_t* index) override { return m_inner->get_Index(key, index); }
    HRESULT get_Keyed(VARIANT_BOOL* keyed) override { return m_inner->get_Keyed(keyed); }
    HRESULT put_Keyed(VARIANT_BOOL keyed) override { return m_inner->put_Keyed(keyed); }
    HRESULT Add(IUnknown* item, BSTR key) override { return m_inner->Add(item, key); }
    HRESULT Remove(std::int32_t index) override { return m_inner->Remove(index); }
    HRESULT RemoveAll() override { return m_inner->RemoveAll(); }
    HRESULT Find(VARIANT indexOrKey, IDispatch** item) override { return m_inner->Find(indexOrKey, item); }

protected:
    IZrCollection& inner() const noexcept { return *m_inner; }

private:
    CComPtr<IZrCollection> m_inner;
};

} // namespace TestSupport
