/*
 * Holds a font's name and value behind one lock, which each getter or setter takes for its single
 * field, so another thread may see a new name with the old value.
 */
#pragma once

#include "host/pageobjects/Guarded.h"
#include "pageobjects/Font.h"
#include "platform/com/ComObject.h"

namespace Host {

class Font final : public ComObject<IZrFont>
{
public:
    HRESULT get_Name(BSTR* name) override { return m_fields.get(&Fields::name, name); }
    HRESULT put_Name(BSTR name) override { return m_fields.put(&Fields::name, bstrView(name)); }
    HRESULT get_Value(std::uint32_t* value) override { return m_fields.get(&Fields::value, value); }
    HRESULT put_Value(std::uint32_t value) override { return m_fields.put(&Fields::value, value); }

private:
    struct Fields
    {
        // A copy of the caller's text, which put_Name() does not keep.
        std::u16string name;
        std::uint32_t value = 0;
    };

    Guarded<Fields> m_fields;
};

} // namespace Host
