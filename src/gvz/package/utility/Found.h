#pragma once

#include "gvz/Toolkit.h"

#include <vector>

namespace GVZToolkit {

/// The answer to a query about a content: an iterator that owns the elements found, or null when there are none.
template <template <class> class Iterator = GVZVectorIterator, class Element>
std::unique_ptr<Iterator<Element>> iteratorOrNull(std::vector<Element> found)
{
    return found.empty() ? nullptr : allocate<Iterator<Element>>(u"Failed to allocate iterator", std::move(found));
}

} // namespace GVZToolkit
