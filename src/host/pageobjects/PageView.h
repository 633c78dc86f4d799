/*
 * Keeps a view's kind, corners and name together in one guarded struct, from which the getters
 * hand out single fields. Set() replaces the struct as a whole, so nothing of the former view
 * survives, whereas Refresh() reorders the corners in place.
 */
#pragma once

#include "host/pageobjects/Guarded.h"
#include "pageobjects/PageView.h"
#include "platform/com/ComObject.h"

namespace Host {

class PageView final : public ComObject<IZrPageView2>
{
public:
    HRESULT get_X1(double* value) override { return m_fields.get(&Fields::x1, value); }
    HRESULT get_Y1(double* value) override { return m_fields.get(&Fields::y1, value); }
    HRESULT get_X2(double* value) override { return m_fields.get(&Fields::x2, value); }
    HRESULT get_Y2(double* value) override { return m_fields.get(&Fields::y2, value); }
    HRESULT get_Name(BSTR* name) override { return m_fields.get(&Fields::name, name); }
    HRESULT get_Kind(ZrViewKind* kind) override { return m_fields.get(&Fields::kind, kind); }
    HRESULT Set(ZrViewKind kind, double x1, double y1, double x2, double y2, BSTR name) override;
    HRESULT Refresh() override;

private:
    // Set() fills this by position, so the order of the fields must match its braces.
    struct Fields
    {
        ZrViewKind kind = ZrViewKind::kExtents;
        double x1 = 0;
        double y1 = 0;
        double x2 = 0;
        double y2 = 0;
        std::u16string name;
    };

    Guarded<Fields> m_fields;
};

} // namespace Host
