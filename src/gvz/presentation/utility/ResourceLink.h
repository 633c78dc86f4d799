#pragma once

#include "gvz/Toolkit.h"
#include "gvzcore/xml/XMLElement.h"

namespace GVZToolkit {

class GVZResource;
class GVZSection;

/// Points at a resource of the package, by URI or by the objects themselves, which it borrows.
struct ResourceLink
{
    /// The URI to write. When there is none but a resource, one is made and kept: "section=S&resource=R", or
    /// "resource=R" without a section. A section without a name and a resource without an object id are given one.
    const GVZString& ensureURI(GVZXMLSerializer& serializer);

    void pointAt(GVZResource* target, GVZSection* holder) noexcept
    {
        resource = target;
        section = holder;
    }

    GVZString uri;
    GVZResource* resource = nullptr;
    GVZSection* section = nullptr;
};

} // namespace GVZToolkit
