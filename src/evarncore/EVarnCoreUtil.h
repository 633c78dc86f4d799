#pragma once

#include "platform/com/Bstr.h"

namespace GVZToolkit {
class GVZProperty;
}

struct IZrProperty;

class EVarnCoreUtil
{
public:
    EVarnCoreUtil() = delete;

    // The keys under which a sheet's bag holds its collections. Each is null when the library opened without the
    // memory for it.
    static const CComBSTR kLAYERS;
    static const CComBSTR kVIEWS;
    static const CComBSTR kOBJECTNODES;
    static const CComBSTR kLINKS;

    /// Always null: the component makes no page objects for properties.
    static IZrProperty* createProperty(GVZToolkit::GVZProperty* property) noexcept;
};
