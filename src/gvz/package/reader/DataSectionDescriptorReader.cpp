#include "gvz/package/reader/DataSectionDescriptorReader.h"

#include "gvz/package/FontResource.h"
#include "gvz/package/ImageResource.h"
#include "gvz/package/Property.h"
#include "gvz/package/reader/DescriptorVocabulary.h"
#include "gvz/presentation/ContentPresentationResource.h"

namespace GVZToolkit {

namespace {

using Reader = GVZDataSectionDescriptorReader;
using Builder = GVZXMLElementBuilder;

constexpr std::string_view kPrefixes[] = {"gvz:", "eCommon:", "Data:"};

constexpr tAttributeRule kAttributes[] = {
    {"version", Reader::kProvideVersion, Rule::number<&Reader::provideVersion>},
    {"name", Reader::kProvideName, Rule::text<&Reader::provideName>},
    {"plotOrder", Reader::kProvidePlotOrder, Rule::number<&Reader::provideOrder>},
    {"objectId", Reader::kProvideObjectID, Rule::text<&Reader::provideObjectID>},
};

constexpr tResourceRule kResources[] = {
    Rule::resource<Rule::buildByRole, &Reader::provideResource>("Resource", Reader::kProvidePlainResources),
    Rule::resource<Rule::buildByRole, &Reader::provideResource>("ContentResource", Reader::kProvidePlainResources),
    Rule::resource<&Builder::buildFontResource, &Reader::provideFontResource>("FontResource",
                                                                              Reader::kProvideFontResources),
    Rule::resource<&Builder::buildImageResource, &Reader::provideImageResource>("ImageResource",
                                                                                Reader::kProvideImageResources),
    Rule::resource<&Builder::buildContentPresentationResource, &Reader::provideContentPresentationResource>(
        "ContentPresentationResource", Reader::kProvideContentPresentationResources),
};

constexpr tDescriptorVocabulary kVocabulary{
    .root = "Section",
    .prefixes = kPrefixes,
    .rootAttributes = kAttributes,
    .property = Rule::property<&Reader::provideProperty>(Reader::kProvideProperties),
    .resourcesFlag = Reader::kProvideResources,
    .resources = kResources,
    .relationships = true,
};

} // namespace

GVZDataSectionDescriptorReader::GVZDataSectionDescriptorReader(GVZPackageReader* packageReader,
                                                               std::uint32_t providerFlags)
    : GVZFilteredDescriptorReader(kVocabulary, packageReader, providerFlags)
{}

std::unique_ptr<GVZProperty> GVZDataSectionDescriptorReader::provideProperty(std::unique_ptr<GVZProperty> property)
{
    return property;
}

std::unique_ptr<GVZResource> GVZDataSectionDescriptorReader::provideResource(std::unique_ptr<GVZResource> resource)
{
    return resource;
}

std::unique_ptr<GVZFontResource>
GVZDataSectionDescriptorReader::provideFontResource(std::unique_ptr<GVZFontResource> resource)
{
    return resource;
}

std::unique_ptr<GVZImageResource>
GVZDataSectionDescriptorReader::provideImageResource(std::unique_ptr<GVZImageResource> resource)
{
    return resource;
}

std::unique_ptr<GVZContentPresentationResource> GVZDataSectionDescriptorReader::provideContentPresentationResource(
    std::unique_ptr<GVZContentPresentationResource> resource)
{
    return resource;
}

} // namespace GVZToolkit
