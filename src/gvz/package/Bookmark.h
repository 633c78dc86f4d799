#pragma once

#include "gvz/package/XML.h"

#include <memory>
#include <vector>

namespace GVZToolkit {

/// A node of a package's bookmark tree. Neither writing nor deleting a tree recurses, so any depth will do.
class GVZBookmark : public GVZXMLBuildable, public GVZXMLSerializable
{
public:
    using Children = std::vector<std::unique_ptr<GVZBookmark>>;

    GVZBookmark() = default;
    GVZBookmark(GVZString name, GVZString href) noexcept;
    ~GVZBookmark() override;

    void parseAttributeList(const char** list) override;
    /// Writes the tree below this bookmark inside an element without attributes, and nothing if there is none.
    void serializeXML(GVZXMLSerializer& serializer, std::uint32_t flags) override;

    /// Appends a child and returns it. Null is ignored.
    GVZBookmark* addChildBookmark(std::unique_ptr<GVZBookmark> child);

    const GVZString& name() const noexcept { return m_name; }
    const GVZString& href() const noexcept { return m_href; }
    const Children& children() const noexcept { return m_children; }

private:
    GVZString m_name;
    GVZString m_href;
    Children m_children;
};

} // namespace GVZToolkit
