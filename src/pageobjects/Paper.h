#pragma once

#include "platform/com/Color.h"
#include "platform/com/Variant.h"

/// Offers IZrPaper, IZrPaperColor and IZrPaperSetup.
inline constexpr CLSID CLSID_ZrPaper = guidOf("{FBC50CF9-EEF3-445A-8E47-FA9650761BD1}");

/// In place of a paper colour: the one that the package gives the paper.
inline constexpr COLORREF kOwnPaperColor = 0x1000000;

/// The paper that a sheet is drawn on.
struct IZrPaper : IDispatch
{
    COM_INTERFACE(IZrPaper, IDispatch, "{9AA16CF3-69B2-470B-BABC-D81709410194}");

    /// In the units of the sheet's paper; 0 until the paper has been set up.
    virtual HRESULT GetSize(double* width, double* height) = 0;
    /// The colour chosen for it; kOwnPaperColor until one is.
    virtual HRESULT get_Color(COLORREF* color) = 0;
};

struct IZrPaperColor : IUnknown
{
    COM_INTERFACE(IZrPaperColor, IUnknown, "{963C7E7F-53BD-45D7-8F85-DCFC06DCF089}");

    COM_UNUSED_SLOT(3);
    /// Chooses the colour that IZrPaper::get_Color() answers.
    virtual HRESULT put_Color(COLORREF color) = 0;
    virtual HRESULT get_Delivered(std::int32_t* delivered) = 0;
    /// Given 1 once the package's paper has been handed over.
    virtual HRESULT put_Delivered(std::int32_t delivered) = 0;
    COM_UNUSED_SLOT(7);
    /// The colour that the package gives the paper; white until it has been set up.
    virtual HRESULT get_OwnColor(COLORREF* color) = 0;
};

struct IZrPaperSetup : IUnknown
{
    COM_INTERFACE(IZrPaperSetup, IUnknown, "{FA831959-EB3A-461C-ACA2-50ED2C7B2F64}");

    /// Copies from a VT_BYREF variant that points to a GVZToolkit::GVZPaper.
    virtual HRESULT SetPackagePaper(VARIANT paper) = 0;
};
