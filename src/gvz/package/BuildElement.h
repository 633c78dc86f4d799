#pragma once

#include "gvz/package/XMLElementBuilder.h"

#include <memory>
#include <utility>

// The shared body of GVZXMLElementBuilder's operations, for the sources that define them.
namespace GVZToolkit {

inline constexpr char16_t kElementNotAllocated[] = u"Failed to allocate GVZXMLBuildable object";

/// Constructs an element from `args` and lets it read its attributes.
template <class Element, class... Args>
std::unique_ptr<Element> _build(const char** attributes, Args&&... args)
{
    auto element = allocate<Element>(kElementNotAllocated, std::forward<Args>(args)...);
    static_cast<GVZXMLBuildable&>(*element).parseAttributeList(attributes);
    return element;
}

/// The same for an element that refers to others by their ids. A lack of memory is reported in the caller's name.
template <class Element>
std::unique_ptr<Element> _buildReferring(const char** attributes, GVZXMLBuildable::tUnresolvedList& unresolved,
                                         const std::source_location& where = std::source_location::current())
{
    auto element = allocate<Element>({kElementNotAllocated, where});
    static_cast<GVZXMLBuildable&>(*element).parseAttributeList(attributes, unresolved);
    return element;
}

} // namespace GVZToolkit
