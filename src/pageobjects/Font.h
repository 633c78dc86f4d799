#pragma once

#include "platform/com/Bstr.h"
#include "platform/com/Unknown.h"

inline constexpr CLSID CLSID_ZrFont = guidOf("{5E32F1E9-1157-435A-9919-B3E2605FB45E}");

/// An entry in the list of the fonts that a drawing uses.
struct IZrFont : IDispatch
{
    COM_INTERFACE(IZrFont, IDispatch, "{971BDFE8-3A66-4BEF-AE04-939461E4AAF5}");

    virtual HRESULT get_Name(BSTR* name) = 0;
    virtual HRESULT put_Name(BSTR name) = 0;
    virtual HRESULT get_Value(std::uint32_t* value) = 0;
    virtual HRESULT put_Value(std::uint32_t value) = 0;
};
