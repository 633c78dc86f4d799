#pragma once

#include "platform/com/Bstr.h"
#include "platform/com/Unknown.h"

/// A property of the sheet that the scene came upon in a drawing.
struct IZrProperty : IDispatch
{
    COM_INTERFACE(IZrProperty, IDispatch, "{F164CCB9-68EA-4CFE-AEF1-9AD65522451B}");

    virtual HRESULT get_Name(BSTR* name) = 0;
    COM_UNUSED_SLOT(8);
    virtual HRESULT get_Value(BSTR* value) = 0;
    COM_UNUSED_SLOT(10);
    virtual HRESULT get_Type(BSTR* type) = 0;
    COM_UNUSED_SLOT(12);
    virtual HRESULT get_Units(BSTR* units) = 0;
    COM_UNUSED_SLOT(14);
    virtual HRESULT get_Category(BSTR* category) = 0;
};
