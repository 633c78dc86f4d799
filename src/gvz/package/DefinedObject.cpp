#include "gvz/package/DefinedObject.h"

#include "gvz/package/Attributes.h"
#include "gvzcore/ansi/NumberText.h"
#include "gvzcore/xml/XMLSerializer.h"

#include <atomic>
#include <limits>

namespace GVZToolkit {
namespace {

/// Counts up from far below the numbers that documents use as ids.
GVZString nextGeneratedID()
{
    static std::atomic<std::int32_t> next = std::numeric_limits<std::int32_t>::min();
    return decimalText(next++);
}

} // namespace

GVZDefinedObject::GVZDefinedObject(const GVZString& id) : GVZPropertyContainer(id) {}

void GVZDefinedObject::parseAttributeList(const char** attributes)
{
    if (const auto value = Attributes(attributes, kSectionPrefixes).find("id"))
        setId(GVZString(*value));
}

void GVZDefinedObject::serializeXML(GVZXMLSerializer& serializer, std::uint32_t flags)
{
    _startElement(u"Object", serializer, flags);
    _endElement(serializer, flags);
}

void GVZDefinedObject::_startElement(const GVZString& name, GVZXMLSerializer& serializer, std::uint32_t flags) const
{
    serializer.startElement(name, prefixIn(Serialize::kDescriptor, flags));
    serializer.addAttribute(u"id", id());
}

void GVZDefinedObject::_endElement(GVZXMLSerializer& serializer, std::uint32_t flags)
{
    GVZPropertyContainer::serializeXML(serializer, flags);
    serializer.endElement();
}

GVZDefinedObjectInstance::GVZDefinedObjectInstance(std::uint32_t sequence) : m_sequence(sequence) {}

void GVZDefinedObjectInstance::parseAttributeList(const char** list)
{
    GVZDefinedObject::parseAttributeList(list);
    const Attributes attributes(list, kSectionPrefixes);
    attributes.read("object", m_objectID);
    attributes.read("nodes", m_nodes);
    attributes.read("children", m_childIDs);
    if (id().empty())
        setId(nextGeneratedID());
}

void GVZDefinedObjectInstance::serializeXML(GVZXMLSerializer& serializer, std::uint32_t flags)
{
    if (id().empty())
        setId(serializer.nextUUID(true));
    if (m_objectID.empty() && m_object)
        m_objectID = m_object->id();

    _startElement(u"Instance", serializer, flags);
    serializer.addAttribute(u"object", m_objectID);
    serializer.addAttribute(u"nodes", m_nodes);
    _endElement(serializer, flags);
}

} // namespace GVZToolkit
