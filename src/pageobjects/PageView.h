#pragma once

#include "platform/com/Bstr.h"
#include "platform/com/Unknown.h"

inline constexpr CLSID CLSID_ZrPageView = guidOf("{C91A1A2C-807A-482C-BA06-60599C23611A}");

enum class ZrViewKind : std::int16_t
{
    kExtents = 1, ///< the rectangle is meant
    kByName = 2,  ///< only the name is known
};

/// A rectangle of paper from its lower corner (x1, y1) to (x2, y2), in the units of the sheet's paper.
struct IZrPageView2 : IDispatch
{
    COM_INTERFACE(IZrPageView2, IDispatch, "{32EF76EF-85EB-4BCD-B719-497680D0B0A3}");

    virtual HRESULT get_X1(double* value) = 0;
    virtual HRESULT get_Y1(double* value) = 0;
    virtual HRESULT get_X2(double* value) = 0;
    virtual HRESULT get_Y2(double* value) = 0;
    virtual HRESULT get_Name(BSTR* name) = 0;
    virtual HRESULT get_Kind(ZrViewKind* kind) = 0;
    /// The name may be null.
    virtual HRESULT Set(ZrViewKind kind, double x1, double y1, double x2, double y2, BSTR name) = 0;
    /// Settles the view once its sheet is loaded: the corners are put in order.
    virtual HRESULT Refresh() = 0;
};
