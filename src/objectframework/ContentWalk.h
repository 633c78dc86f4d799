#pragma once

#include "gvzcore/ansi/String.h"

#include <functional>

namespace GVZToolkit {
class GVZContent;
class GVZContentElement;
class GVZRenderable;
class GVZResource;
class GVZSection;
} // namespace GVZToolkit

namespace ObjectFramework {

/// Loads each content definition among the section's resources of `role`, and hands it to `visit` with its content. A
/// content files instances under the resource's object id, so of resources that share one only the first counts.
void forEachContentDefinition(
    GVZToolkit::GVZSection& section, const GVZCore::GVZString& role,
    const std::function<void(const GVZToolkit::GVZResource&, const GVZToolkit::GVZContent&)>& visit);

/// Hands `visit` the objects and features that `element` stands for in `content`: an object or a feature itself, the
/// objects of an entity, those of a class's entities and then its features, and what the members of a group stand for.
/// Each element is walked once, and each renderable handed once, however the groups nest or repeat.
void forEachRenderable(GVZToolkit::GVZContentElement& element, const GVZToolkit::GVZContent& content,
                       const std::function<void(GVZToolkit::GVZRenderable&)>& visit);

} // namespace ObjectFramework
