// The preamble is a content document, and each part the section content of the resource that it names. They are read,
// searched and written.

#include "fuzz/Harness.h"
#include "fuzz/Parts.h"
#include "gvz/package/Class.h"
#include "gvz/package/Content.h"
#include "gvz/package/ContentManager.h"
#include "gvz/package/Entity.h"
#include "gvz/package/Feature.h"
#include "gvz/package/Group.h"
#include "gvz/package/Object.h"

using namespace GVZToolkit;

namespace {

template <class Element>
void search(const IDIndex<Element>& elements)
{
    using KeyKind = GVZPropertySet::KeyKind;
    for (const Element* element : elements.inIDOrder()) {
        for (const bool inClosedSets : {false, true}) {
            element->getAllProperties(inClosedSets);
            element->getProperties(u"category", inClosedSets);
            element->getPropertySets(inClosedSets);
            element->findProperty(u"name", u"category", inClosedSets);
        }
        element->findPropertyBySchemaID(u"schema", u"name", u"category");
        element->findPropertyBySetID(u"set", u"name", u"category");
        element->getPropertiesBySchemaID(u"schema");
        element->getPropertiesBySetID(u"set");
        element->findInheritedPropertySet(u"shared", KeyKind::kID);
    }
}

} // namespace

void Fuzz::run(std::string_view input)
{
    const Parts parts(input);
    GVZContentManager manager;
    GVZContent& content = *manager.addContent(u"library");

    // A content keeps what was filed before a failure, so that must be fit for use too.
    parses(parts.preamble, content.contentReader());
    for (const Part& part : parts.list) {
        content.resourceReader().setObjectID(GVZString(part.name));
        parses(part.text, content.resourceReader());
    }

    search(content.classes());
    search(content.features());
    search(content.entities());
    search(content.objects());
    search(content.groups());
    for (const GVZObject* object : content.objects().inIDOrder())
        content.findInstancesByRenderable(object);

    parses(written(content, Serialize::kContent), manager.addContent(u"copy")->contentReader());
    for (const Part& part : parts.list) {
        content.setInstanceResourceID(GVZString(part.name));
        written(content, Serialize::kSectionContent);
        content.unloadResourceInstances(GVZString(part.name), false);
    }
    content.unload(false);
}
