#pragma once

#include "evarncore/Internal.h"
#include "pageobjects/Collection.h"
#include "pageobjects/Resource.h"

#include <span>

// The page objects that stand for package resources. They borrow the resources.

namespace GVZToolkit {
class GVZResource;
class GVZSection;
} // namespace GVZToolkit

bool isMarkupRole(std::u16string_view role) noexcept;

/// An object of the class that fits the resource, or null when it cannot be made. Markups get the complete transform
/// whatever `completeTransform` says.
CComPtr<IZrResource> makeResourceObject(GVZResource& resource, bool completeTransform);

/// A new, empty collection whose items are found by key. Null after a failure.
HRESULT makeKeyedCollection(CComPtr<IZrCollection>& collection);

/// Adds an object for each of the section's `resources` under its href, and tells each object of its parent, where that
/// is among them. E_FAIL when an object cannot be made.
HRESULT addResourceObjects(IZrCollection& collection, const GVZSection& section,
                           std::span<GVZResource* const> resources, bool completeTransform);
