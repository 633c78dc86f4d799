#include "gvz/package/reader/EVarnSectionDescriptorReader.h"

#include "gvz/package/ColorText.h"
#include "gvz/package/FontResource.h"
#include "gvz/package/GraphicResource.h"
#include "gvz/package/ImageResource.h"
#include "gvz/package/Paper.h"
#include "gvz/package/Property.h"
#include "gvz/package/reader/DescriptorVocabulary.h"
#include "gvz/presentation/ContentPresentationResource.h"

namespace GVZToolkit {

namespace {

using Reader = GVZEVarnSectionDescriptorReader;
using Builder = GVZXMLElementBuilder;

void provideColorText(GVZTypedDescriptorReader& reader, const char* value)
{
    Rule::Provider<&Reader::provideColor>::provide(reader, parseColor(value, 0));
}

constexpr tAttributeRule kAttributes[] = {
    {"version", Reader::kProvideVersion, Rule::number<&Reader::provideVersion>},
    {"name", Reader::kProvideName, Rule::text<&Reader::provideName>},
    {"plotOrder", Reader::kProvidePlotOrder, Rule::number<&Reader::provideOrder>},
    {"color", Reader::kProvideColor, provideColorText},
    {"objectId", Reader::kProvideObjectID, Rule::text<&Reader::provideObjectID>},
};

constexpr tElementRule kElements[] = {
    {"Paper", Reader::kProvidePaper, Rule::element<&Builder::buildPaper, &Reader::providePaper>},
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
    .root = "Page",
    .prefixes = kSheetPrefixes,
    .rootAttributes = kAttributes,
    .elements = kElements,
    .property = Rule::property<&Reader::provideProperty>(Reader::kProvideProperties),
    .resourcesFlag = Reader::kProvideResources,
    .resources = kResources,
    .relationships = true,
    .coordinateSystems = true,
};

} // namespace

GVZEVarnSectionDescriptorReader::GVZEVarnSectionDescriptorReader(GVZPackageReader* packageReader,
                                                                 std::uint32_t providerFlags)
    : GVZFilteredDescriptorReader(kVocabulary, packageReader, providerFlags)
{}

std::unique_ptr<GVZPaper> GVZEVarnSectionDescriptorReader::providePaper(std::unique_ptr<GVZPaper> paper)
{
    return paper;
}

std::unique_ptr<GVZProperty> GVZEVarnSectionDescriptorReader::provideProperty(std::unique_ptr<GVZProperty> property)
{
    return property;
}

std::unique_ptr<GVZResource> GVZEVarnSectionDescriptorReader::provideResource(std::unique_ptr<GVZResource> resource)
{
    return resource;
}

std::unique_ptr<GVZFontResource>
GVZEVarnSectionDescriptorReader::provideFontResource(std::unique_ptr<GVZFontResource> resource)
{
    return resource;
}

std::unique_ptr<GVZGraphicResource>
GVZEVarnSectionDescriptorReader::provideGraphicResource(std::unique_ptr<GVZGraphicResource> resource)
{
    return resource;
}

std::unique_ptr<GVZImageResource>
GVZEVarnSectionDescriptorReader::provideImageResource(std::unique_ptr<GVZImageResource> resource)
{
    return resource;
}

std::unique_ptr<GVZContentPresentationResource> GVZEVarnSectionDescriptorReader::provideContentPresentationResource(
    std::unique_ptr<GVZContentPresentationResource> resource)
{
    return resource;
}

} // namespace GVZToolkit
