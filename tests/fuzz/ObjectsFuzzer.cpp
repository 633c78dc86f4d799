// Each part is an object definition for the graphics that it names. They are gathered into one, whose tree is built and
// whose instances are written.

#include "fuzz/Harness.h"
#include "fuzz/Parts.h"
#include "gvz/package/ObjectDefinition.h"
#include "objectframework/InstanceTree.h"
#include "objectframework/ObjectDefinitionFilter.h"

using namespace GVZToolkit;
using namespace ObjectFramework;

void Fuzz::run(std::string_view input)
{
    ObservableFactory::ObjectDefinitionFilter filter;
    GVZObjectDefinition definition;
    definition.setFilter(&filter);
    for (const Part& part : Parts(input).list) {
        // The qualifier has to be set before the parse, so that each document is read under the
        // name in its own heading. One that is refused does not end the loop.
        filter.setTokenQualifier(GVZString(part.name));
        parses(part.text, definition);
    }
    // A refusal here is accepted, and the instances are walked all the same.
    succeeds([&] { ObservableFactory::InstanceTreeBuilder::Build(&definition, &filter, nullptr); });

    std::vector<GVZDefinedObjectInstance*> pending;
    definition.getRootInstances(pending);
    std::unordered_set<const GVZDefinedObjectInstance*> seen;
    while (!pending.empty()) {
        GVZDefinedObjectInstance& instance = *pending.back();
        pending.pop_back();
        // An instance may be reached from several parents or from its own descendants. Without
        // this check it would be written again, and a cycle would keep the loop from ending.
        if (!seen.insert(&instance).second)
            continue;
        written(instance, Serialize::kEVarn);
        if (GVZDefinedObject* object = instance.getObject())
            written(*object, Serialize::kEVarn);
        written(definition.getInstanceProperties(instance)->getSerializable(), Serialize::kDescriptor);
        for (const auto [id, child] : each(instance.getChildInstances()))
            pending.push_back(child);
    }
}
