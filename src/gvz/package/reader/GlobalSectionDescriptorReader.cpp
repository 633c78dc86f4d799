#include "gvz/package/reader/GlobalSectionDescriptorReader.h"

#include "gvz/package/Bookmark.h"
#include "gvz/package/FontResource.h"
#include "gvz/package/GraphicResource.h"
#include "gvz/package/ImageResource.h"
#include "gvz/package/Property.h"
#include "gvz/package/reader/DescriptorVocabulary.h"

namespace GVZToolkit {

namespace {

using Reader = GVZGlobalSectionDescriptorReader;
using Builder = GVZXMLElementBuilder;

constexpr tAttributeRule kAttributes[] = {
    {"version", Reader::kProvideVersion, Rule::number<&Reader::provideVersion>},
    {"name", Reader::kProvideName, Rule::text<&Reader::provideName>},
};

constexpr tResourceRule kResources[] = {
    Rule::resource<&Builder::buildResource, &Reader::provideResource>("Resource", Reader::kProvidePlainResources),
    Rule::resource<&Builder::buildResource, &Reader::provideResource>("ContentResource",
                                                                      Reader::kProvidePlainResources),
    Rule::resource<&Builder::buildFontResource, &Reader::provideFontResource>("FontResource",
                                                                              Reader::kProvideFontResources),
    Rule::resource<&Builder::buildGraphicResource, &Reader::provideGraphicResource>("GraphicResource",
                                                                                    Reader::kProvideGraphicResources),
    Rule::resource<&Builder::buildImageResource, &Reader::provideImageResource>("ImageResource",
                                                                                Reader::kProvideImageResources),
};

constexpr tDescriptorVocabulary kVocabulary{
    .root = "Global",
    .prefixes = kSectionPrefixes,
    .rootAttributes = kAttributes,
    .property = Rule::property<&Reader::provideProperty>(Reader::kProvideProperties),
    .resourcesFlag = Reader::kProvideResources,
    .resources = kResources,
};

} // namespace

GVZGlobalSectionDescriptorReader::GVZGlobalSectionDescriptorReader(GVZPackageReader* packageReader,
                                                                   std::uint32_t providerFlags)
    : GVZFilteredDescriptorReader(kVocabulary, packageReader, providerFlags)
{}

GVZGlobalSectionDescriptorReader::~GVZGlobalSectionDescriptorReader() = default;

void GVZGlobalSectionDescriptorReader::notifyStartElement(const char* name, const char** attributes)
{
    const std::size_t level = depth();
    GVZFilteredDescriptorReader::notifyStartElement(name, attributes);

    // A bookmark counts only directly inside the root or inside another that counts.
    if (level != m_openBookmarks.size() + 1 || !provides(kProvideBookmarks) || localName(name) != "Bookmark")
        return;

    auto bookmark = elementBuilder().buildBookmark(attributes);
    GVZBookmark* opened = bookmark.get();
    if (m_openBookmarks.empty())
        m_rootBookmark = std::move(bookmark);
    else
        m_openBookmarks.back()->addChildBookmark(std::move(bookmark));
    m_openBookmarks.push_back(opened);
}

void GVZGlobalSectionDescriptorReader::notifyEndElement(const char* name)
{
    GVZFilteredDescriptorReader::notifyEndElement(name);
    if (m_openBookmarks.empty() || depth() != m_openBookmarks.size())
        return;

    m_openBookmarks.pop_back();
    if (m_openBookmarks.empty())
        Rule::Provider<&Reader::provideBookmark>::provide(*this, std::move(m_rootBookmark));
}

void GVZGlobalSectionDescriptorReader::notifyStartDocument()
{
    GVZFilteredDescriptorReader::notifyStartDocument();
    m_openBookmarks.clear();
    m_rootBookmark.reset();
}

std::unique_ptr<GVZProperty> GVZGlobalSectionDescriptorReader::provideProperty(std::unique_ptr<GVZProperty> property)
{
    return property;
}

std::unique_ptr<GVZResource> GVZGlobalSectionDescriptorReader::provideResource(std::unique_ptr<GVZResource> resource)
{
    return resource;
}

std::unique_ptr<GVZFontResource>
GVZGlobalSectionDescriptorReader::provideFontResource(std::unique_ptr<GVZFontResource> resource)
{
    return resource;
}

std::unique_ptr<GVZGraphicResource>
GVZGlobalSectionDescriptorReader::provideGraphicResource(std::unique_ptr<GVZGraphicResource> resource)
{
    return resource;
}

std::unique_ptr<GVZImageResource>
GVZGlobalSectionDescriptorReader::provideImageResource(std::unique_ptr<GVZImageResource> resource)
{
    return resource;
}

std::unique_ptr<GVZBookmark> GVZGlobalSectionDescriptorReader::provideBookmark(std::unique_ptr<GVZBookmark> bookmark)
{
    return bookmark;
}

} // namespace GVZToolkit
