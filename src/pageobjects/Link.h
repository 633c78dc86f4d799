/*
 * Declares the COM interface through which a drawing's hyperlink gives its address and is shown or
 * hidden.
 */
#pragma once

#include "platform/com/Bstr.h"
#include "platform/com/Unknown.h"

/// A hyperlink in a drawing.
struct IZrPageLink : IDispatch
{
    COM_INTERFACE(IZrPageLink, IDispatch, "{5791B952-8C8E-4B44-93B2-8626AE668B79}");

    virtual HRESULT get_Address(BSTR* address) = 0;
    // These hold places in the vtable: Show() must stay at slot 11 and Hide() at 12.
    COM_UNUSED_SLOT(8);
    COM_UNUSED_SLOT(9);
    COM_UNUSED_SLOT(10);
    virtual HRESULT Show() = 0;
    virtual HRESULT Hide() = 0;
};
