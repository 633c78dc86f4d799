#pragma once

#include "gvz/package/Resource.h"
#include "pageobjects/Resource.h"
#include "support/ComObjects.h"

namespace TestSupport {

/// A new resource object of the class, attached to `resource`.
inline CComPtr<IZrResource> attachedResource(const CLSID& clsid, GVZToolkit::GVZResource& resource)
{
    auto object = created<IZrResource>(clsid);
    throwIfFailed(object->put_PackageResource(CComVariant::byReference(&resource)));
    return object;
}

} // namespace TestSupport
