#include "gvz/package/reader/ETavikSectionDescriptorReader.h"

#include "gvz/package/FontResource.h"
#include "gvz/package/GraphicResource.h"
#include "gvz/package/ImageResource.h"
#include "gvz/package/Property.h"
#include "gvz/package/Units.h"
#include "gvz/package/reader/DescriptorVocabulary.h"
#include "gvz/presentation/ContentPresentationResource.h"

namespace GVZToolkit {

namespace {

using Reader = GVZETavikSectionDescriptorReader;
using Builder = GVZXMLElementBuilder;

constexpr std::string_view kPrefixes[] = {"gvz:", "eCommon:", "eTavik:"};

constexpr tAttributeRule kAttributes[] = {
    {"version", Reader::kProvideVersion, Rule::number<&Reader::provideVersion>},
    {"name", Reader::kProvideName, Rule::text<&Reader::provideName>},
    {"plotOrder", Reader::kProvidePlotOrder, Rule::number<&Reader::provideOrder>},
};

constexpr tElementRule kElements[] = {
    {"Units", Reader::kProvideUnits, Rule::element<&Builder::buildUnits, &Reader::provideUnits>},
};

constexpr tResourceRule kResources[] = {
    Rule::resource<Rule::buildByRole, &Reader::provideResource>("Resource", Reader::kProvidePlainResources),
    Rule::resource<Rule::buildByRole, &Reader::provideResource>("ContentResource", Reader::kProvidePlainResources),
    Rule::resource<&Builder::buildFontResource, &Reader::provideFontResource>("FontResource",
                                                                              Reader::kProvideFontResources),
    Rule::resource<&Builder::buildGraphicResource, &Reader::provideGraphicResource>("GraphicResource",
                                                                                    Reader::kProvideGraphicResources),
    Rule::resource<&Builder::buildImageResource, &Reader::provideImageResource>("ImageResource",
                                                                                Reader::kProvideImageResources),
    Rule::resource<&Builder::buildContentPresentationResource, &Reader::provideContentPresentationResource>(
        "ContentPresentationResource", Reader::kProvideContentPresentationResources),
};

constexpr tDescriptorVocabulary kVocabulary{
    .root = "Space",
    .prefixes = kPrefixes,
    .rootAttributes = kAttributes,
    .elements = kElements,
    .property = Rule::property<&Reader::provideProperty>(Reader::kProvideProperties),
    .resourcesFlag = Reader::kProvideResources,
    .resources = kResources,
    .relationships = true,
    .coordinateSystems = true,
};

} // namespace

GVZETavikSectionDescriptorReader::GVZETavikSectionDescriptorReader(GVZPackageReader* packageReader,
                                                                   std::uint32_t providerFlags)
    : GVZFilteredDescriptorReader(kVocabulary, packageReader, providerFlags)
{}

std::unique_ptr<GVZUnits> GVZETavikSectionDescriptorReader::provideUnits(std::unique_ptr<GVZUnits> units)
{
    return units;
}

std::unique_ptr<GVZProperty> GVZETavikSectionDescriptorReader::provideProperty(std::unique_ptr<GVZProperty> property)
{
    return property;
}

std::unique_ptr<GVZResource> GVZETavikSectionDescriptorReader::provideResource(std::unique_ptr<GVZResource> resource)
{
    return resource;
}

std::unique_ptr<GVZFontResource>
GVZETavikSectionDescriptorReader::provideFontResource(std::unique_ptr<GVZFontResource> resource)
{
    return resource;
}

std::unique_ptr<GVZGraphicResource>
GVZETavikSectionDescriptorReader::provideGraphicResource(std::unique_ptr<GVZGraphicResource> resource)
{
    return resource;
}

std::unique_ptr<GVZImageResource>
GVZETavikSectionDescriptorReader::provideImageResource(std::unique_ptr<GVZImageResource> resource)
{
    return resource;
}

std::unique_ptr<GVZContentPresentationResource> GVZETavikSectionDescriptorReader::provideContentPresentationResource(
    std::unique_ptr<GVZContentPresentationResource> resource)
{
    return resource;
}

} // namespace GVZToolkit
