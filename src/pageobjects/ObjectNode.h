#pragma once

#include "platform/com/Variant.h"

/// What one node id of one K2D stream draws. Nodes also offer IZrHighlight.
struct IZrPageObjectNode3 : IDispatch
{
    COM_INTERFACE(IZrPageObjectNode3, IDispatch, "{B7D41C86-2F05-4E93-9C6A-58E1A03F7D21}");

    virtual HRESULT get_K2dNumber(std::uint32_t* number) = 0;
    virtual HRESULT get_NodeID(std::int32_t* id) = 0;
    /// An object that offers IZrExtent: where the node lies in the view shown now.
    virtual HRESULT get_Extent(IDispatch** extent) = 0;
    COM_UNUSED_SLOT(10);
    COM_UNUSED_SLOT(11);
    COM_UNUSED_SLOT(12);
    virtual HRESULT put_Flag(VARIANT_BOOL flag) = 0;
    COM_UNUSED_SLOT(14);
    /// The mark of a markup's review status.
    virtual HRESULT ShowStatusMark(std::uint32_t status, std::uint32_t type) = 0;
    virtual HRESULT HideStatusMark(std::uint32_t status, std::uint32_t type) = 0;
    /// Notes the node as a markup whose fill needs care when colours are swapped.
    virtual HRESULT PrepareFillForColorSwap() = 0;
    /// Notes the node as a markup that needs care in grey scale.
    virtual HRESULT PrepareForGreyScale() = 0;
};

/// A box in the scene's screen coordinates, whose y runs up, from its lower corner (x1, y1) to (x2, y2).
struct IZrExtent : IDispatch
{
    COM_INTERFACE(IZrExtent, IDispatch, "{CF17B967-39B6-4419-A6AB-C35B487E6FFE}");

    virtual HRESULT get_X1(double* value) = 0;
    virtual HRESULT get_Y1(double* value) = 0;
    virtual HRESULT get_X2(double* value) = 0;
    virtual HRESULT get_Y2(double* value) = 0;
};

struct IZrHighlight : WithUnusedSlots<IDispatch, 4>
{
    COM_INTERFACE(IZrHighlight, IDispatch, "{74BDCEFF-ACA0-4160-AC72-08F6A988B6D9}");

    virtual HRESULT put_Highlighted(VARIANT_BOOL highlighted) = 0;
};
