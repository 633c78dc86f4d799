#pragma once

#include "gvz/package/utility/PropertyContainer.h"

namespace ObjectFramework {

/// Lists properties that stay someone else's, and must not be used after they are gone.
class GVZPropertyPtrContainer : public GVZToolkit::GVZPropertyContainer
{
public:
    /// Never owns or copies. Of two properties with one category and name, the later one stays, as in any container:
    /// an object definition hands over an instance's properties from the farthest source to the nearest.
    void addProperty(GVZToolkit::GVZProperty* property, bool /*own*/) override
    {
        if (!property)
            throw GVZCore::GVZNullPointerException(u"Property was null");
        borrowProperty(*property);
    }
};

} // namespace ObjectFramework
