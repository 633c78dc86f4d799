#pragma once

#include "gvz/package/TypedSection.h"
#include "gvz/package/reader/GlobalSectionDescriptorReader.h"

namespace GVZToolkit {

/// What a package shares across its sections: properties, resources and the bookmark tree.
class GVZGlobalSection : public GVZTypedSection<GVZGlobalSectionDescriptorReader>
{
public:
    GVZGlobalSection(GVZString type, GVZString name, GVZString title, GVZPackageReader* packageReader);
    ~GVZGlobalSection() override;

    /// The root of the bookmark tree, or null.
    GVZBookmark* bookmark() const noexcept { return m_bookmark.get(); }

    /// The descriptor form is only the body; the classes below put their root element around it.
    void serializeXML(GVZXMLSerializer& serializer, std::uint32_t flags) override;

    std::unique_ptr<GVZFontResource> provideFontResource(std::unique_ptr<GVZFontResource> resource) override;
    std::unique_ptr<GVZGraphicResource> provideGraphicResource(std::unique_ptr<GVZGraphicResource> resource) override;
    std::unique_ptr<GVZImageResource> provideImageResource(std::unique_ptr<GVZImageResource> resource) override;
    std::unique_ptr<GVZBookmark> provideBookmark(std::unique_ptr<GVZBookmark> bookmark) override;

protected:
    /// serializeXML() with a "Global" root in the namespace of this Serialize flag.
    void serializeIn(std::uint32_t namespaceFlag, GVZXMLSerializer& serializer, std::uint32_t flags);

private:
    std::unique_ptr<GVZBookmark> m_bookmark;
};

/// The global section of a package of sheets.
class GVZEVarnGlobalSection : public GVZGlobalSection
{
public:
    static constexpr const char16_t* kType = SectionType::kEVarnGlobal;
    using Factory = GVZTypedSectionFactory<GVZEVarnGlobalSection>;

    GVZEVarnGlobalSection(GVZString name, GVZString title, GVZPackageReader* packageReader);

    void serializeXML(GVZXMLSerializer& serializer, std::uint32_t flags) override;
};

/// The global section of a package of three-dimensional models.
class GVZETavikGlobalSection : public GVZGlobalSection
{
public:
    static constexpr const char16_t* kType = SectionType::kETavikGlobal;
    using Factory = GVZTypedSectionFactory<GVZETavikGlobalSection>;

    GVZETavikGlobalSection(GVZString name, GVZString title, GVZPackageReader* packageReader);

    void serializeXML(GVZXMLSerializer& serializer, std::uint32_t flags) override;
};

} // namespace GVZToolkit
