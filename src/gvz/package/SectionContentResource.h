#pragma once

#include "gvz/package/Resource.h"

namespace GVZToolkit {

class GVZContent;

/// The resource that carries a section's part of a content: the instances that the section shows. Many resources
/// share one content. Each takes it over in turn, and passes it on when it is destroyed.
class GVZSectionContentResource : public GVZResource
{
public:
    using GVZResource::GVZResource;
    ~GVZSectionContentResource() override;

    /// The first of the content ids. Throws GVZUnexpectedException when there is none.
    GVZString contentID() const;
    /// Null before the attributes are read, and after the content is deleted.
    GVZContent* content() const noexcept { return m_content; }

    /// Finds the content through the package's manifest. Throws GVZUnexpectedException when it is not there.
    void parseAttributeList(const char** list) override;
    /// The content's instances follow the resource to its new id.
    void setObjectID(const GVZString& id) override;
    /// The package's entry. For a resource that the content records as loaded, the first call writes a document from
    /// the instances instead, and so does every call that finds no entry.
    std::unique_ptr<GVZInputStream> getInputStream(bool cache = false) override;
    /// Writes the section content document, or the entry of a descriptor (attributes only) or of a manifest.
    void serializeXML(GVZXMLSerializer& serializer, std::uint32_t flags) override;

    void notifyOwnableDeletion(IGVZOwnable& ownable) override;

private:
    GVZContent& requireContent(const std::source_location& where = std::source_location::current()) const;
    void serializeDocument(GVZXMLSerializer& serializer, std::uint32_t flags);
    void releaseContent() noexcept;

    GVZContent* m_content = nullptr;
    bool m_written = false;
};

} // namespace GVZToolkit
