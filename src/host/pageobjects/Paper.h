/*
 * Holds a paper's size, two colours and a delivered mark in one guarded struct, behind three
 * interfaces. Size and own colour come in through SetPackagePaper(), while the other colour and
 * the mark have put methods of their own.
 */
#pragma once

#include "host/pageobjects/Guarded.h"
#include "pageobjects/Paper.h"
#include "platform/com/ComObject.h"

namespace Host {

class Paper final : public ComObject<IZrPaper, IZrPaperColor, IZrPaperSetup>
{
public:
    HRESULT GetSize(double* width, double* height) override;
    HRESULT get_Color(COLORREF* color) override { return m_fields.get(&Fields::color, color); }
    HRESULT put_Color(COLORREF color) override { return m_fields.put(&Fields::color, color); }
    HRESULT get_Delivered(std::int32_t* delivered) override { return m_fields.get(&Fields::delivered, delivered); }
    HRESULT put_Delivered(std::int32_t delivered) override { return m_fields.put(&Fields::delivered, delivered); }
    HRESULT get_OwnColor(COLORREF* color) override { return m_fields.get(&Fields::ownColor, color); }
    HRESULT SetPackagePaper(VARIANT paper) override;

private:
    struct Fields
    {
        double width = 0;
        double height = 0;
        // Stays at this constant until put_Color(); SetPackagePaper() leaves it alone and changes
        // ownColor instead.
        COLORREF color = kOwnPaperColor;
        COLORREF ownColor = RGB(255, 255, 255);
        std::int32_t delivered = 0;
    };

    Guarded<Fields> m_fields;
};

} // namespace Host
