#pragma once

#include <string_view>

namespace ObjectFramework {

/// Hands `use` each run of the node list that has none of the `separators`.
template <class Char, class Use>
void forEachNodeID(std::basic_string_view<Char> nodes, const Char* separators, Use use)
{
    for (std::size_t start = nodes.find_first_not_of(separators); start != nodes.npos;) {
        const std::size_t end = nodes.find_first_of(separators, start);
        use(nodes.substr(start, end - start));
        start = nodes.find_first_not_of(separators, end);
    }
}

} // namespace ObjectFramework
