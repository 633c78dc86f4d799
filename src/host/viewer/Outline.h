#pragma once

#include "gvzcore/ansi/String.h"

#include <functional>

namespace GVZToolkit {
class GVZBookmark;
}

namespace ObjectFramework {
class InstanceTree;
}

namespace Host {

/// Is shown each label of a tree, a parent before its children. The children of the root have depth 0.
using OutlineVisitor = std::function<void(const GVZCore::GVZString& label, std::size_t depth)>;

// Both walk what lies below the root, at any depth.
void walkOutline(const GVZToolkit::GVZBookmark& root, const OutlineVisitor& visit);
void walkOutline(const ObjectFramework::InstanceTree& tree, const OutlineVisitor& visit);

} // namespace Host
