/*
 * Turns the XML events of an object definition document into property sets, objects and instances,
 * and passes each on when its end tag arrives. Nesting depth decides what an element can be:
 * notifyStartElement sends it to startRoot, startList or startItem, and m_list remembers which
 * list the items belong to. Start and end events have to come in pairs, since both move m_depth.
 * The root settles m_foreignDocument, which wants() consults before a list is opened.
 */
#include "gvz/package/reader/ObjectDefinitionReader.h"

#include "gvz/package/Attributes.h"
#include "gvz/package/reader/HandOn.h"

#include <algorithm>

namespace GVZToolkit {
namespace {

// Number of elements open around an element when it starts: the root has 0, a list such as Objects
// 1, an Object 2, its own Properties 3 and a Property in there 4.
constexpr std::uint32_t kRootDepth = 0;
constexpr std::uint32_t kListDepth = 1;
constexpr std::uint32_t kItemDepth = 2;
constexpr std::uint32_t kOwnPropertiesDepth = 3;
constexpr std::uint32_t kOwnPropertyDepth = 4;

constexpr std::string_view kRootNames[] = {"ObjectDefinition", "PageObjectDefinition", "SpaceObjectDefinition",
                                           "GlobalObjectDefinition"};

/// The ids of every "refs" attribute, under whichever prefix.
std::vector<GVZString> setReferences(const Attributes& attributes)
{
    std::vector<GVZString> ids;
    for (const auto [name, value] : attributes) {
        if (name == "refs")
            appendWords(value, ids);
    }
    return ids;
}

} // namespace

GVZObjectDefinitionReader::GVZObjectDefinitionReader(GVZPackageReader* packageReader,
                                                     std::uint8_t providerFlags) noexcept
    : m_packageReader(packageReader), m_flags(providerFlags)
{}

void GVZObjectDefinitionReader::notifyStartDocument()
{
    // An earlier document may have broken off halfway, so its depth, open list and half-built
    // items are dropped here.
    m_depth = 0;
    m_list = List::kNone;
    m_set = {};
    m_object.reset();
    m_instance.reset();
}

void GVZObjectDefinitionReader::notifyStartElement(const char* qualifiedName, const char** attributes)
{
    const std::string_view name = withoutPrefix(qualifiedName, kSectionPrefixes);
    GVZDefinedObject* element = openElement();

    switch (m_depth++) {
    case kRootDepth:
        startRoot(name, attributes);
        break;
    case kListDepth:
        startList(name, attributes);
        break;
    case kItemDepth:
        startItem(name, attributes);
        break;
    case kOwnPropertiesDepth:
        if (element && name == "Properties" && wants(kProvideProperties)) {
            for (GVZString& id : setReferences(Attributes(attributes, kSectionPrefixes)))
                element->addPropertySetRef(std::move(id));
        }
        break;
    case kOwnPropertyDepth:
        // kProvideProperties covers shared sets and the references to them, so it is not asked
        // here: an item's own properties are added whenever the item is being built.
        if (element && name == "Property")
            element->addProperty(m_builder.buildProperty(attributes));
        break;
    default:
        break;
    }
}

void GVZObjectDefinitionReader::notifyEndElement(const char* /*name*/)
{
    // The decrement undoes the start event's increment, so an element ends at the depth it started
    // with: an Object starts at 2, raises m_depth to 3, and its end brings back 2.
    switch (--m_depth) {
    case kListDepth:
        if (std::exchange(m_list, List::kNone) == List::kProperties)
            _provideProperties();
        break;
    case kItemDepth:
        // At most one of the two is open.
        handOn(m_filter, *this, &GVZObjectDefinitionReader::provideObject, std::move(m_object));
        handOn(m_filter, *this, &GVZObjectDefinitionReader::provideInstance, std::move(m_instance));
        break;
    default:
        break;
    }
}

void GVZObjectDefinitionReader::startRoot(std::string_view name, const char** attributes)
{
    // With a foreign root wants() refuses everything, so m_list stays kNone and no item is built;
    // the events then only move the depth.
    m_foreignDocument = std::ranges::find(kRootNames, name) == std::end(kRootNames);
    double version = 0;
    if (wants(kProvideVersion) && attributes && Attributes(attributes, kSectionPrefixes).read("version", version))
        provideVersion(m_filter ? m_filter->provideVersion(version) : version);
}

void GVZObjectDefinitionReader::startList(std::string_view name, const char** list)
{
    if (name == "Properties" && wants(kProvideProperties)) {
        m_list = List::kProperties;
        const Attributes attributes(list, kSectionPrefixes);
        m_set.references = setReferences(attributes);
        // Here the last occurrence counts.
        for (const auto [attribute, value] : attributes) {
            if (attribute == "id")
                m_set.id = GVZString(value);
        }
    } else if (name == "Objects" && wants(kProvideObjects)) {
        m_list = List::kObjects;
    } else if (name == "Instances" && wants(kProvideInstances)) {
        m_list = List::kInstances;
    }
}

void GVZObjectDefinitionReader::startItem(std::string_view name, const char** attributes)
{
    // The instance count is raised before it is used, so the first instance gets 1, and a second
    // document continues after the last number of the first.
    if (m_list == List::kProperties && name == "Property")
        m_set.properties.push_back(m_builder.buildProperty(attributes));
    else if (m_list == List::kObjects && name == "Object")
        m_object = m_builder.buildDefinedObject(attributes);
    else if (m_list == List::kInstances && name == "Instance")
        m_instance = m_builder.buildDefinedObjectInstance(attributes, ++m_instanceCount);
}

void GVZObjectDefinitionReader::_provideProperties()
{
    // Emptied before the calls, so the next list starts with a fresh set even if one of them
    // throws.
    tSharedSet set = std::exchange(m_set, {});
    if (m_filter) {
        m_filter->provideProperties(set.id, set.references, set.properties);
        // Properties that the filter moved out leave null pointers behind; they go, so that this
        // reader's own operation sees only what remains.
        std::erase(set.properties, nullptr);
    }
    provideProperties(set.id, set.references, set.properties);
}

double GVZObjectDefinitionReader::provideVersion(double version)
{
    return version;
}

void GVZObjectDefinitionReader::provideProperties(const GVZString& /*id*/, const std::vector<GVZString>& /*references*/,
                                                  tPropertyList& /*properties*/)
{}

std::unique_ptr<GVZDefinedObject> GVZObjectDefinitionReader::provideObject(std::unique_ptr<GVZDefinedObject> object)
{
    return object;
}

std::unique_ptr<GVZDefinedObjectInstance>
GVZObjectDefinitionReader::provideInstance(std::unique_ptr<GVZDefinedObjectInstance> instance)
{
    return instance;
}

} // namespace GVZToolkit
