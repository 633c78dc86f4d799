/*
 * Finds what a role or a content element stands for and hands it to a callback without repeats.
 * The walk over elements keeps its own stack instead of recursing, so deeply nested groups do not
 * deepen the call stack. One set remembers the containers already expanded, another the
 * renderables already handed out.
 */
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
        // The key pairs the id with its content, so equal ids in two contents are both visited.
        if (content && visited.emplace(content, resource->objectID()).second)
            visit(*resource, *content);
    }
}

void forEachRenderable(GVZContentElement& element, const GVZContent& content,
                       const std::function<void(GVZRenderable&)>& visit)
{
    // Members repeat, and groups name the same elements: walked again, each would multiply the work by its count.
    std::unordered_set<const GVZContentElement*> walked;
    std::unordered_set<const GVZRenderable*> handed;
    const auto visitOnce = [&](GVZRenderable& renderable) {
        if (handed.insert(&renderable).second)
            visit(renderable);
    };
    const auto visitObjectsOf = [&](const GVZEntity* entity) {
        for (GVZObject* object : each(content.findObjectsByEntity(entity)))
            visitOnce(*object);
    };

    std::vector<GVZContentElement*> pending{&element};
    while (!pending.empty()) {
        GVZContentElement* next = pending.back();
        pending.pop_back();

        // Renderables never enter `walked`, so `handed` has to catch their repeats: an object can
        // come both from a group and from its entity.
        if (auto* renderable = dynamic_cast<GVZRenderable*>(next)) {
            visitOnce(*renderable);
        } else if (!walked.insert(next).second) {
            // This also lets the walk finish when a group contains itself.
            continue;
        } else if (const auto* entity = dynamic_cast<const GVZEntity*>(next)) {
            visitObjectsOf(entity);
        } else if (const auto* elementClass = dynamic_cast<const GVZClass*>(next)) {
            // An entity is listed once for each time that it names the class.
            for (const GVZEntity* member : each(content.findEntitiesByClass(elementClass))) {
                // Entities met directly are in the same set, so one reached both ways has its
                // objects looked up once.
                if (walked.insert(member).second)
                    visitObjectsOf(member);
            }
            for (GVZFeature* feature : each(content.findFeaturesByClass(elementClass)))
                visitOnce(*feature);
        } else if (const auto* group = dynamic_cast<const GVZGroup*>(next)) {
            const auto& members = group->elements();
            // The stack pops from the back, so members A, B, C are pushed as C, B, A. A nested
            // group is thus expanded in its place, before the members that follow it.
            pending.insert(pending.end(), std::reverse_iterator(members.end()), std::reverse_iterator(members.begin()));
        }
    }
}

} // namespace ObjectFramework
