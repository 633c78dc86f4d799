/*
 * Reads the paper of a sheet from a list of XML attributes and writes it back as one Paper
 * element.
 */
#include "gvz/package/Paper.h"

#include "gvz/package/Attributes.h"
#include "gvz/package/ColorText.h"
#include "gvzcore/xml/XMLSerializer.h"

namespace GVZToolkit {

void GVZPaper::parseAttributeList(const char** list)
{
    const Attributes attributes(list, kSheetPrefixes);
    attributes.read("width", m_width);
    attributes.read("height", m_height);
    attributes.read("clip", m_clip);
    m_color = parseColor(attributes.find("color").value_or(""), m_color);

    // Any other value leaves the flag as it was and does not clear it.
    if (isTrue(attributes.find("show").value_or("")))
        m_show = true;

    const std::string_view units = attributes.find("units").value_or("");
    // The first letter decides, in either case, so "mm" and "Millimeters" mean the same; other
    // text, or none, keeps the present units.
    if (units.starts_with('m') || units.starts_with('M'))
        m_units = Units::kMillimeters;
    else if (units.starts_with('i') || units.starts_with('I'))
        m_units = Units::kInches;
}

void GVZPaper::serializeXML(GVZXMLSerializer& serializer, std::uint32_t flags)
{
    serializer.startElement(u"Paper", prefixIn(Serialize::kDescriptor, flags));
    serializer.addAttribute(u"units", m_units == Units::kMillimeters ? u"mm" : u"in");
    serializer.addAttribute(u"width", &m_width, 1);
    serializer.addAttribute(u"height", &m_height, 1);
    serializer.addAttribute(u"color", colorText(m_color));
    // Compared as a whole, so a clip of 0, 0, 0, 5 is written with all four numbers.
    if (m_clip != decltype(m_clip){})
        serializer.addAttribute(u"clip", m_clip.data(), m_clip.size());
    serializer.endElement();
}

} // namespace GVZToolkit
