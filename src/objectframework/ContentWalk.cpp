#include "objectframework/ContentWalk.h"

#include "gvz/package/Class.h"
#include "gvz/package/Content.h"
#include "gvz/package/Entity.h"
#include "gvz/package/Feature.h"
#include "gvz/package/Group.h"
#include "gvz/package/Object.h"
#include "gvz/package/Section.h"

#include <set>
#include <unordered_set>

namespace ObjectFramework {

using namespace GVZToolkit;

void forEachContentDefinition(GVZSection& section, const GVZString& role,
                              const std::function<void(const GVZResource&, const GVZContent&)>& visit)
{
    std::set<std::pair<const GVZContent*, GVZString>> visited;
    for (GVZResource* resource : each(section.findResourcesByRole(role))) {
        const GVZContent* content = section.getContentDefinition(resource);
        if (content && visited.emplace(content, resource->objectID()).second)
            visit(*resource, *content);
    }
}

void forEachRenderable(GVZContentElement& element, const GVZContent& content,
                       const std::function<void(GVZRenderable&)>& visit)
{
    const auto visitObjectsOf = [&](const GVZEntity* entity) {
        for (GVZObject* object : each(content.findObjectsByEntity(entity)))
            visit(*object);
    };

    std::vector<GVZContentElement*> pending{&element};
    std::unordered_set<const GVZGroup*> entered;
    while (!pending.empty()) {
        GVZContentElement* next = pending.back();
        pending.pop_back();

        if (auto* renderable = dynamic_cast<GVZRenderable*>(next)) {
            visit(*renderable);
        } else if (const auto* entity = dynamic_cast<const GVZEntity*>(next)) {
            visitObjectsOf(entity);
        } else if (const auto* elementClass = dynamic_cast<const GVZClass*>(next)) {
            for (const GVZEntity* member : each(content.findEntitiesByClass(elementClass)))
                visitObjectsOf(member);
            for (GVZFeature* feature : each(content.findFeaturesByClass(elementClass)))
                visit(*feature);
        } else if (const auto* group = dynamic_cast<const GVZGroup*>(next); group && entered.insert(group).second) {
            const auto& members = group->elements();
            pending.insert(pending.end(), std::reverse_iterator(members.end()), std::reverse_iterator(members.begin()));
        }
    }
}

} // namespace ObjectFramework
