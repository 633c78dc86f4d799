#include "gvzapp/TypedSection.h"

#include "gvz/package/Section.h"
#include "gvzcore/io/ReadFully.h"

#include <algorithm>

namespace GVZApplicationFramework {

bool offersStreamOpeningWith(const GVZAppResourceAvailableMessage& message, std::span<const std::string_view> openings)
{
    const auto stream = message.streamProvider ? message.streamProvider(message.context, message.name) : nullptr;
    if (!stream)
        return false;

    const std::size_t longest = std::ranges::max(openings, {}, &std::string_view::size).size();
    std::string head = allocating(u"Failed to allocate buffer", [&] { return std::string(longest, '\0'); });
    head.resize(readFully(*stream, head));
    return std::ranges::any_of(openings, [&](std::string_view opening) { return head.starts_with(opening); });
}

bool listsNoResources(const GVZToolkit::GVZSection& section)
{
    return section.resourceCount() == 0;
}

} // namespace GVZApplicationFramework
