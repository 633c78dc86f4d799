#include "gvz/opc/Relationship.h"

#include "gvz/opc/Part.h"
#include "gvz/package/Attributes.h"
#include "gvzcore/xml/XMLSerializer.h"

#include <algorithm>
#include <vector>

namespace GVZToolkit {
namespace {

/// Whether the reference begins with a scheme ("http:") or an authority ("//host"), and so names no part.
bool hasSchemeOrAuthority(std::u16string_view reference) noexcept
{
    if (reference.starts_with(u"//"))
        return true;
    const std::size_t colon = reference.find(u':');
    if (colon == std::u16string_view::npos || colon == 0 || reference.find_first_of(u"/?#") < colon)
        return false;
    const auto isLetter = [](char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); };
    const std::u16string_view scheme = reference.substr(0, colon);
    return isLetter(scheme.front()) && std::ranges::all_of(scheme, [&](char16_t c) {
               return isLetter(c) || (c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || c == u'.';
           });
}

/// The path from the root, with its "." and ".." segments resolved; a ".." at the root has nothing to take away.
GVZString withoutDotSegments(std::u16string_view path)
{
    std::vector<std::u16string_view> segments;
    if (path.starts_with(u'/'))
        path.remove_prefix(1);
    while (true) {
        const std::size_t slash = path.find(u'/');
        const std::u16string_view segment = path.substr(0, slash);
        const bool last = slash == std::u16string_view::npos;
        if (segment == u"..") {
            if (!segments.empty())
                segments.pop_back();
        } else if (segment != u".") {
            segments.push_back(segment);
        }
        if (last) {
            // "a/." and "a/.." name a folder, which keeps its closing slash.
            if (segment == u"." || segment == u"..")
                segments.emplace_back();
            break;
        }
        path.remove_prefix(slash + 1);
    }

    std::u16string resolved;
    for (const std::u16string_view segment : segments)
        resolved.append(u"/").append(segment);
    return resolved.empty() ? GVZString(u"/") : GVZString(resolved);
}

} // namespace

OPCRelationship::OPCRelationship(OPCPart* target, GVZString type, TargetMode mode) noexcept
    : m_target(target), m_type(std::move(type)), m_targetMode(mode)
{}

void OPCRelationship::parseAttributeList(const char** list)
{
    const Attributes attributes(list, kNoPrefixes);
    attributes.read("Target", m_targetURI);
    attributes.read("Type", m_type);
    attributes.read("Id", m_id);
    if (const auto mode = attributes.find("TargetMode"))
        m_targetMode = mode == "External" ? TargetMode::External : TargetMode::Internal;
}

void OPCRelationship::serializeXML(GVZXMLSerializer& serializer)
{
    serializer.startElement(u"Relationship");
    serializer.addAttribute(u"Target", targetURI());
    if (m_targetMode == TargetMode::External)
        serializer.addAttribute(u"TargetMode", u"External");
    // An XML id must not begin with a digit.
    if (m_id.empty())
        m_id = u"_" + serializer.nextUUID(false);
    serializer.addAttribute(u"Id", m_id);
    serializer.addAttribute(u"Type", m_type);
    serializer.endElement();
}

GVZString OPCRelationship::targetURI() const
{
    return m_target ? m_target->uri() : m_targetURI;
}

GVZString OPCRelationship::targetPartName(const GVZString& source) const
{
    const GVZString target = targetURI();
    if (m_target || m_targetMode == TargetMode::External || target.empty() || hasSchemeOrAuthority(target.view()))
        return target;

    // What follows the path, a query or a fragment, takes no part in the resolution and is kept as it is.
    const std::u16string_view reference = target.view();
    const std::size_t suffix = std::min(reference.find_first_of(u"?#"), reference.size());
    const std::u16string_view path = reference.substr(0, suffix);
    const std::u16string merged =
        path.starts_with(u'/') ? std::u16string(path)
                               : std::u16string(source.view().substr(0, source.view().rfind(u'/') + 1)).append(path);
    return withoutDotSegments(merged) + reference.substr(suffix);
}

std::unique_ptr<OPCRelationship> OPCRelationship::copyWithoutID() const
{
    auto copy = allocate<OPCRelationship>(u"Failed to allocate relationship.", *this);
    copy->m_id.destroy();
    return copy;
}

} // namespace GVZToolkit
