#pragma once

#include <functional>

namespace GVZToolkit {
class GVZContent;
class GVZContentElement;
class GVZRenderable;
} // namespace GVZToolkit

namespace ObjectFramework {

/// Hands `visit` the objects and features that `element` stands for in `content`: an object or a feature itself, the
/// objects of an entity, those of a class's entities and then its features, and what the members of a group stand for.
/// Each group is entered once, however the groups nest or repeat.
void forEachRenderable(GVZToolkit::GVZContentElement& element, const GVZToolkit::GVZContent& content,
                       const std::function<void(GVZToolkit::GVZRenderable&)>& visit);

} // namespace ObjectFramework
