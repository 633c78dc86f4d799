#pragma once

#include <string_view>

namespace GVZCore {

/// Hands `use` each run of `text` that has none of the `separators`; no run is empty.
template <class Char, class Use>
void forEachRun(std::basic_string_view<Char> text, const Char* separators, Use use)
{
    for (std::size_t start = text.find_first_not_of(separators); start != text.npos;) {
        const std::size_t end = text.find_first_of(separators, start);
        use(text.substr(start, end - start));
        start = text.find_first_not_of(separators, end);
    }
}

} // namespace GVZCore
