#pragma once

#include "gvzcore/ansi/String.h"

#include <cstdint>
#include <string_view>
#include <vector>

/// One node of a graphics stream.
struct NamedNode
{
    /// The object id of the stream's resource.
    GVZCore::GVZString resourceID;
    std::int32_t node = 0;
};

/// The nodes that a text such as "instance,<resource id>,<node id>;instance,..." names, in order. A group of any other
/// form is passed over. Throws GVZMemoryException.
std::vector<NamedNode> parseObservableParameter(std::u16string_view parameter);
