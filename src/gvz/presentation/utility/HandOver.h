#pragma once

#include <memory>

namespace GVZToolkit {

/// Passes `element` to an operation that takes it over unless it throws.
template <class Element, class TakeOver>
void handOver(std::unique_ptr<Element> element, TakeOver takeOver)
{
    takeOver(element.get());
    static_cast<void>(element.release());
}

} // namespace GVZToolkit
