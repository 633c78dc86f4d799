#include "gvz/package/reader/SignatureSectionDescriptorReader.h"

#include "gvz/package/Property.h"
#include "gvz/package/SignatureResource.h"
#include "gvz/package/reader/DescriptorVocabulary.h"

namespace GVZToolkit {

namespace {

using Reader = GVZSignatureSectionDescriptorReader;
using Builder = GVZXMLElementBuilder;

constexpr std::string_view kPrefixes[] = {"gvz:", "eCommon:", "Signatures:"};

constexpr tAttributeRule kAttributes[] = {
    {"version", Reader::kProvideVersion, Rule::number<&Reader::provideVersion>},
    {"name", Reader::kProvideName, Rule::text<&Reader::provideName>},
    {"objectId", Reader::kProvideObjectID, Rule::text<&Reader::provideObjectID>},
};

constexpr tResourceRule kResources[] = {
    Rule::resource<&Builder::buildResource, &Reader::provideResource>("Resource", Reader::kProvidePlainResources),
    Rule::resource<&Builder::buildSignatureResource, &Reader::provideSignatureResource>(
        "SignatureResource", Reader::kProvideSignatureResources),
};

constexpr tDescriptorVocabulary kVocabulary{
    .root = "Section",
    .prefixes = kPrefixes,
    .rootAttributes = kAttributes,
    .property = Rule::property<&Reader::provideProperty>(Reader::kProvideProperties),
    .resourcesFlag = Reader::kProvideResources,
    .resources = kResources,
};

} // namespace

GVZSignatureSectionDescriptorReader::GVZSignatureSectionDescriptorReader(GVZPackageReader* packageReader,
                                                                         std::uint32_t providerFlags)
    : GVZFilteredDescriptorReader(kVocabulary, packageReader, providerFlags)
{}

std::unique_ptr<GVZProperty> GVZSignatureSectionDescriptorReader::provideProperty(std::unique_ptr<GVZProperty> property)
{
    return property;
}

std::unique_ptr<GVZResource> GVZSignatureSectionDescriptorReader::provideResource(std::unique_ptr<GVZResource> resource)
{
    return resource;
}

std::unique_ptr<GVZSignatureResource>
GVZSignatureSectionDescriptorReader::provideSignatureResource(std::unique_ptr<GVZSignatureResource> resource)
{
    return resource;
}

} // namespace GVZToolkit
