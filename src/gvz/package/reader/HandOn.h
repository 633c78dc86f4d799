#pragma once

#include <memory>

namespace GVZToolkit {

/// Gives `item` to the operation `provide` of the filter, if there is one, and what that returns to the reader's.
/// Null ends the hand-on, and what the reader returns is deleted.
template <class Reader, class Provide, class Item, class... Args>
void handOn(Reader* filter, Reader& reader, Provide provide, std::unique_ptr<Item> item, Args&&... args)
{
    if (item && filter)
        item = (filter->*provide)(std::move(item), args...);
    if (item)
        (reader.*provide)(std::move(item), args...);
}

} // namespace GVZToolkit
