#include "renderer/scene/Bag.h"

#include "platform/com/Activation.h"

namespace Renderer {

HRESULT Bag::makeLists()
{
    if (!m_bag)
        return E_INVALIDARG;
    return resultOf([&] {
        for (std::size_t index = 0; index < m_lists.size(); ++index)
            open(index);
        return S_OK;
    });
}

void Bag::add(List list, IDispatch* item, std::u16string_view key)
{
    if (m_bag)
        throwIfFailed(open(static_cast<std::size_t>(list)).Add(item, key.empty() ? nullptr : CComBSTR(key).get()));
}

bool Bag::holds(List list, std::u16string_view key) const
{
    return itemByKey(m_lists[static_cast<std::size_t>(list)].get(), key) != nullptr;
}

void Bag::emptyLists()
{
    for (const CComPtr<IZrCollection>& list : m_lists) {
        if (list)
            list->RemoveAll();
    }
}

IZrCollection& Bag::open(std::size_t index)
{
    if (!m_lists[index]) {
        CComPtr<IZrCollection> list;
        throwIfFailed(createInstance(CLSID_ZrCollection, list));
        throwIfFailed(list->put_Keyed(VARIANT_TRUE));
        throwIfFailed(m_bag->Add(list.get(), CComBSTR(kNames[index]).get()));
        m_lists[index] = std::move(list);
    }
    return *m_lists[index];
}

} // namespace Renderer
