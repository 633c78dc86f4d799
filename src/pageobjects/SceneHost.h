#pragma once

#include "platform/com/Variant.h"

#include <variant>

class KT_Class_Factory;

/// The host's side of the 2D stream toolkit. Not a COM object: it is borrowed from the scene host.
struct ZrToolkitProvider : WithUnusedSlots<std::monostate, 9>
{
    /// Borrowed; it outlives every scene made with it.
    virtual KT_Class_Factory* getClassFactory() = 0;

protected:
    ~ZrToolkitProvider() = default;
};

/// What the host hands to a section that is to make its scene.
struct IZrSceneHost : WithUnusedSlots<IDispatch, 28>
{
    COM_INTERFACE(IZrSceneHost, IDispatch, "{14CB7FA9-9415-476A-BC71-563BB2B5A26A}");

    /// A VT_BYREF variant that points to a ZrToolkitProvider.
    virtual HRESULT get_ToolkitProvider(VARIANT* provider) = 0;
};
