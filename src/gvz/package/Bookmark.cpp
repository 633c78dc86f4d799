/*
 * Reads, writes and deletes bookmarks that own their children. Writing keeps its own stack of
 * unfinished levels instead of calling itself for each child.
 */
#include "gvz/package/Bookmark.h"

#include "gvz/package/Attributes.h"
#include "gvz/package/utility/DeleteTree.h"
#include "gvzcore/xml/XMLSerializer.h"

namespace GVZToolkit {

GVZBookmark::GVZBookmark(GVZString name, GVZString href) noexcept : m_name(std::move(name)), m_href(std::move(href)) {}

GVZBookmark::~GVZBookmark()
{
    deleteTree(m_children, &GVZBookmark::m_children);
}

void GVZBookmark::parseAttributeList(const char** list)
{
    const Attributes attributes(list, kSectionPrefixes);
    attributes.read("name", m_name);
    attributes.read("href", m_href);
}

void GVZBookmark::serializeXML(GVZXMLSerializer& serializer, std::uint32_t flags)
{
    if (m_children.empty())
        return;

    const GVZString prefix = namespaceXML(flags);
    serializer.startElement(u"Bookmark", prefix);

    // For each open element, the children that are still to be written.
    std::vector<std::span<const std::unique_ptr<GVZBookmark>>> open{m_children};
    // The bottom entry stands for the outer element, whose end tag is written when that entry runs
    // empty. If A and B are at the top and A holds C, the order is: start outer, A, C, end C, A,
    // start B, end B, outer.
    while (!open.empty()) {
        if (open.back().empty()) {
            serializer.endElement();
            open.pop_back();
            continue;
        }
        const GVZBookmark& child = *open.back().front();
        // This has to come before the child's own list is pushed, since back() then means that
        // list.
        open.back() = open.back().subspan(1);
        serializer.startElement(u"Bookmark", prefix);
        serializer.addAttribute(u"name", child.m_name);
        serializer.addAttribute(u"href", child.m_href);
        open.emplace_back(child.m_children);
    }
}

GVZBookmark* GVZBookmark::addChildBookmark(std::unique_ptr<GVZBookmark> child)
{
    // The returned pointer stays valid when m_children grows, because only the owning pointers
    // move.
    return child ? m_children.emplace_back(std::move(child)).get() : nullptr;
}

} // namespace GVZToolkit
