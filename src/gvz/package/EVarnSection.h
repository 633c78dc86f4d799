/*
 * Describes a section for one sheet, which adds a paper and a colour to what typed sections have
 * in common. Its values arrive through the provide overrides, or the paper through setPaper(), and
 * leave through the getters and serializeXML(). The paper is owned by the section, so a pointer
 * from paper() is good only until the paper is replaced or the section is destroyed.
 */
#pragma once

#include "gvz/package/TypedSection.h"
#include "gvz/package/reader/EVarnSectionDescriptorReader.h"

namespace GVZToolkit {

/// A two-dimensional sheet.
class GVZEVarnSection : public GVZTypedSection<GVZEVarnSectionDescriptorReader>
{
public:
    static constexpr const char16_t* kType = SectionType::kEVarn;
    using Factory = GVZTypedSectionFactory<GVZEVarnSection>;

    GVZEVarnSection(GVZString name, GVZString title, GVZPackageReader* packageReader);
    ~GVZEVarnSection() override;

    /// Null when the sheet has none.
    const GVZPaper* paper() const noexcept { return m_paper.get(); }
    /// Keeps a copy; null removes the paper.
    virtual void setPaper(const GVZPaper* paper);
    /// 0x00RRGGBB.
    std::uint32_t color() const noexcept { return m_color; }

    std::unique_ptr<GVZInterface> buildInterface() override;
    void serializeXML(GVZXMLSerializer& serializer, std::uint32_t flags) override;

    // Returns the pointer it was given, not one into the section's own m_objectID.
    const char* provideObjectID(const char* objectID) override;
    double provideOrder(double plotOrder) override;
    std::uint32_t provideColor(std::uint32_t color) override;
    std::unique_ptr<GVZPaper> providePaper(std::unique_ptr<GVZPaper> paper) override;
    std::unique_ptr<GVZProperty> provideProperty(std::unique_ptr<GVZProperty> property) override;
    std::unique_ptr<GVZFontResource> provideFontResource(std::unique_ptr<GVZFontResource> resource) override;
    std::unique_ptr<GVZGraphicResource> provideGraphicResource(std::unique_ptr<GVZGraphicResource> resource) override;
    std::unique_ptr<GVZImageResource> provideImageResource(std::unique_ptr<GVZImageResource> resource) override;
    std::unique_ptr<GVZContentPresentationResource>
    provideContentPresentationResource(std::unique_ptr<GVZContentPresentationResource> resource) override;

private:
    std::unique_ptr<GVZPaper> m_paper;
    // Stays 0, which is black, until provideColor() is called; that stores its argument unmasked.
    std::uint32_t m_color = 0;
};

} // namespace GVZToolkit
