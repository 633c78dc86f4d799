/*
 * Reads, holds and writes the data of a drawn resource: its placement, notes, drawing order and
 * coordinate systems. Placement and notes sit in rare-field holders, which are read through get()
 * and changed one field at a time through set(). Writing comes in two parts, attributes and then
 * children, so that the attributes can also go into an element that somebody else has opened. Most
 * attributes are left out when they have their default value.
 */
#include "gvz/package/GraphicResource.h"

#include "gvz/package/Attributes.h"
#include "gvzcore/xml/XMLSerializer.h"

#include <algorithm>
#include <utility>

namespace GVZToolkit {

namespace {

using Orientation = GVZGraphicResource::Orientation;

// Orientation::kNone has no word here, which is why the writer must test for it before calling
// wordFor().
constexpr Keyword<Orientation> kOrientations[] = {
    {"alwaysInSync", Orientation::kAlwaysInSync},
    {"alwaysDifferent", Orientation::kAlwaysDifferent},
    {"decoupled", Orientation::kDecoupled},
};

} // namespace

void GVZGraphicResource::parseAttributeList(const char** list)
{
    GVZResource::parseAttributeList(list);

    const Attributes attributes(list, kSectionPrefixes);
    attributes.read("show", m_show);
    attributes.read("zOrder", m_zOrder);
    const auto readPlacement = [&]<class Value>(const char* name, Value Placement::* field) {
        // Reads into a copy that starts as the present value, and calls set() only if read()
        // reports success. A descriptor without placement attributes therefore never touches
        // m_placement.
        if (Value value = m_placement.get().*field; attributes.read(name, value))
            m_placement.set(field, value);
    };
    readPlacement("extents", &Placement::extents);
    readPlacement("transform", &Placement::transform);
    readPlacement("clip", &Placement::clip);
    attributes.read("effectiveResolution", m_effectiveResolution);
    attributes.read("orientation", m_orientation, kOrientations);
    for (const auto& [name, note] : {std::pair{"author", &Notes::author},
                                     {"description", &Notes::description},
                                     {"creationTime", &Notes::creationTime},
                                     {"modificationTime", &Notes::modificationTime}}) {
        // An absent note causes no set() call, so the notes holder is left as it was.
        if (GVZString text; attributes.read(name, text))
            m_notes.set(note, std::move(text));
    }
}

void GVZGraphicResource::serializeXML(GVZXMLSerializer& serializer, std::uint32_t flags)
{
    if (!(flags & Serialize::kDescriptor)) {
        GVZResource::serializeXML(serializer, flags);
    } else if (flags & Serialize::kElementOpen) {
        // The element is already open and stays open: the caller has to write the children and end
        // it.
        serializeGraphicAttributes(serializer);
    } else {
        serializer.startElement(u"GraphicResource", namespaceXML(flags));
        serializeGraphicAttributes(serializer);
        serializeChildren(serializer, flags);
        serializer.endElement();
    }
}

std::unique_ptr<GVZIterator<GVZCoordinateSystem*>> GVZGraphicResource::getCoordinateSystems() const
{
    // The pointers are borrowed. Later additions don't show in the iterator, and a system deleted
    // meanwhile leaves a dangling pointer in it.
    std::vector<GVZCoordinateSystem*> systems;
    systems.reserve(m_coordinateSystems.size());
    for (const auto& system : m_coordinateSystems)
        systems.push_back(system.get());
    return allocate<GVZVectorIterator<GVZCoordinateSystem*>>(u"Failed to allocate iterator", std::move(systems));
}

void GVZGraphicResource::removeCoordinateSystem(GVZCoordinateSystem* system, bool destroy)
{
    const auto held = std::ranges::find_if(m_coordinateSystems, [&](const auto& own) { return own.get() == system; });
    if (held != m_coordinateSystems.end()) {
        // Ownership is released before the erase, which would otherwise delete the system even
        // when the caller wants to keep it.
        system = held->release();
        m_coordinateSystems.erase(held);
    }
    // Deletes at the end of the scope, or does nothing when this holds null. A null argument
    // matches no entry, because addCoordinateSystem() lets none in, and so has no effect.
    const std::unique_ptr<GVZCoordinateSystem> deleted(destroy ? system : nullptr);
}

void GVZGraphicResource::addCoordinateSystem(std::unique_ptr<GVZCoordinateSystem> system)
{
    if (system)
        m_coordinateSystems.push_back(std::move(system));
}

void GVZGraphicResource::serializeChildren(GVZXMLSerializer& serializer, std::uint32_t flags)
{
    serializeProperties(serializer, flags);
    // No empty "CoordinateSystems" element is written.
    if (!m_coordinateSystems.empty()) {
        serializer.startElement(u"CoordinateSystems", namespaceXML(flags));
        for (const auto& system : m_coordinateSystems)
            system->serializeXML(serializer, flags);
        serializer.endElement();
    }
    serializeRelationships(serializer, flags);
}

void GVZGraphicResource::serializeGraphicAttributes(GVZXMLSerializer& serializer)
{
    serializeResourceAttributes(serializer);
    const Notes& written = m_notes.get();
    serializer.addAttribute(u"author", written.author);
    serializer.addAttribute(u"description", written.description);
    serializer.addAttribute(u"creationTime", written.creationTime);
    serializer.addAttribute(u"modificationTime", written.modificationTime);
    if (m_orientation != Orientation::kNone)
        serializer.addAttribute(u"orientation", wordFor(m_orientation, kOrientations));
    // Shown is the default, so only "false" is ever written.
    if (!m_show)
        serializer.addAttribute(u"show", u"false");
    if (m_zOrder != 0)
        serializer.addAttribute(u"zOrder", m_zOrder);
    const Placement& placement = m_placement.get();
    serializeRectangle(serializer, u"clip", placement.clip);
    serializeRectangle(serializer, u"extents", placement.extents);
    // Passed on even when it is the identity, as 16 numbers in row order.
    serializer.addAttribute(u"transform", placement.transform.data(), placement.transform.size());
    if (m_effectiveResolution != 0)
        serializer.addAttribute(u"effectiveResolution", m_effectiveResolution);
}

void GVZGraphicResource::serializeRectangle(GVZXMLSerializer& serializer, const GVZString& name,
                                            const Rectangle& rectangle)
{
    // All four numbers must be zero for the rectangle to be left out: 0, 0, 0, 5 has no area but
    // is still written.
    if (rectangle != Rectangle{})
        serializer.addAttribute(name, rectangle.data(), rectangle.size());
}

} // namespace GVZToolkit
