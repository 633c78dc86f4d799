#include "evarncore/sheet/CompleteTransform.h"

#include "evarncore/sheet/SheetProperties.h"
#include "gvz/package/Manifest.h"
#include "gvz/package/Section.h"

namespace {

constexpr char16_t kCompleteTransformProperty[] = u"_CompleteTransform";

bool hasResourceOfRole(const GVZSection& section, const char16_t* role)
{
    return section.findResourcesByRole(role)->valid();
}

/// Such producers leave no property that asks for the complete transform: having a vector markup is the sign.
bool comesFromGlobalMarkupProducer(GVZManifest& manifest)
{
    if (const GVZProperty* product = manifest.findProperty(u"SourceProductVersion")) {
        const auto mentions = [&](const char16_t* text) {
            return product->value().view().find(text) != std::u16string_view::npos;
        };
        if (mentions(u"Kesh") && mentions(u"View 3.0"))
            return true;
    }
    const auto globals = manifest.findSectionsByType(SectionType::kEVarnGlobal);
    return globals && globals->valid() && hasResourceOfRole(*globals->get(), Role::kQMXMarkup);
}

} // namespace

bool CompleteTransform::isNeeded(GVZManifest* manifest, const GVZSection& section, const SheetProperties& properties)
{
    if (!manifest)
        return properties.hasHidden(kCompleteTransformProperty);

    const auto answer = m_answer.lock();
    if (!answer->has_value()) {
        *answer = comesFromGlobalMarkupProducer(*manifest) ? hasResourceOfRole(section, Role::kVectorMarkup2D)
                                                           : properties.hasInAnyCategory(kCompleteTransformProperty);
    }
    return **answer;
}
