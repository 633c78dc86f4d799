/*
 * Gives a package section that holds a model its type. The descriptor reader is its template
 * argument, and the provide overrides take the model's parts one at a time. Objects come in by
 * unique_ptr, so the section owns an argument from the call on, and whatever it returns belongs to
 * the caller again. The units are held here, and units() only lends them.
 */
#pragma once

#include "gvz/package/TypedSection.h"
#include "gvz/package/reader/ETavikSectionDescriptorReader.h"

namespace GVZToolkit {

/// A three-dimensional model.
class GVZETavikSection : public GVZTypedSection<GVZETavikSectionDescriptorReader>
{
public:
    static constexpr const char16_t* kType = SectionType::kETavik;
    using Factory = GVZTypedSectionFactory<GVZETavikSection>;

    GVZETavikSection(GVZString name, GVZString title, GVZPackageReader* packageReader);
    // Has its body elsewhere, because destroying m_units needs the complete GVZUnits.
    ~GVZETavikSection() override;

    /// Null when the model has none.
    const GVZUnits* units() const noexcept { return m_units.get(); }

    std::unique_ptr<GVZInterface> buildInterface() override;
    void serializeXML(GVZXMLSerializer& serializer, std::uint32_t flags) override;

    double provideOrder(double plotOrder) override;
    std::unique_ptr<GVZUnits> provideUnits(std::unique_ptr<GVZUnits> units) override;
    std::unique_ptr<GVZProperty> provideProperty(std::unique_ptr<GVZProperty> property) override;
    std::unique_ptr<GVZFontResource> provideFontResource(std::unique_ptr<GVZFontResource> resource) override;
    std::unique_ptr<GVZGraphicResource> provideGraphicResource(std::unique_ptr<GVZGraphicResource> resource) override;
    std::unique_ptr<GVZImageResource> provideImageResource(std::unique_ptr<GVZImageResource> resource) override;
    std::unique_ptr<GVZContentPresentationResource>
    provideContentPresentationResource(std::unique_ptr<GVZContentPresentationResource> resource) override;

private:
    std::unique_ptr<GVZUnits> m_units;
};

} // namespace GVZToolkit
