#pragma once

#include "gvz/package/XMLElementBuilder.h"

#include <memory>
#include <utility>

// The shared body of GVZXMLElementBuilder's operations, for the sources that define them.
namespace GVZToolkit {

template <class Element, class... Args>
std::unique_ptr<Element> allocateElement(Args&&... args)
{
    return allocate<Element>(u"Failed to allocate GVZXMLBuildable object", std::forward<Args>(args)...);
}

/// Constructs an element from `args` and lets it read its attributes.
template <class Element, class... Args>
std::unique_ptr<Element> _build(const char** attributes, Args&&... args)
{
    auto element = allocateElement<Element>(std::forward<Args>(args)...);
    static_cast<GVZXMLBuildable&>(*element).parseAttributeList(attributes);
    return element;
}

/// The same for an element that refers to others by their ids.
template <class Element, class... Args>
std::unique_ptr<Element> _buildReferring(const char** attributes, GVZXMLBuildable::tUnresolvedList& unresolved,
                                         Args&&... args)
{
    auto element = allocateElement<Element>(std::forward<Args>(args)...);
    static_cast<GVZXMLBuildable&>(*element).parseAttributeList(attributes, unresolved);
    return element;
}

} // namespace GVZToolkit
