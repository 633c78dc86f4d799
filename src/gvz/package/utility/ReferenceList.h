#pragma once

#include "gvz/Toolkit.h"
#include "gvzcore/xml/XMLSerializer.h"

// Attributes that name elements by their ids.
namespace GVZToolkit {

/// Writes the id of each element, followed by a space. No elements give no attribute.
template <class Elements>
void addReferenceList(GVZXMLSerializer& serializer, const GVZString& name, const Elements& elements)
{
    GVZString ids;
    for (const auto* element : elements) {
        ids.append(element->id());
        ids.append(u" ");
    }
    serializer.addAttribute(name, ids);
}

} // namespace GVZToolkit
