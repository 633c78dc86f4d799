#pragma once

#include "gvz/package/XMLElementBuilder.h"
#include "gvz/package/reader/SectionDescriptorReader.h"

#include <string_view>

namespace GVZToolkit {

class GVZPackageReader;
struct tDescriptorVocabulary;
struct tResourceRule;

/// The walk over a descriptor that all typed readers share; each of them only states its vocabulary.
///
/// A typed reader hands each item to a provide operation, first its filter's and then, with what that returned, its
/// own. A provide operation keeps its item or returns it, and must expect null; what comes out at the end is freed.
/// Texts are UTF-8 and live only for the call. A root element of another name clears the provider flags for good.
class GVZTypedDescriptorReader : public GVZSectionDescriptorReader
{
public:
    ~GVZTypedDescriptorReader() override;

    void notifyStartElement(const char* name, const char** attributes) override;
    void notifyEndElement(const char* name) override;
    void notifyStartDocument() override;
    void _provideAttributes(const char** attributes) override;

    /// Borrows the builder of the elements from now on.
    void setElementBuilder(GVZXMLElementBuilder& builder) noexcept { m_elementBuilder = &builder; }
    GVZXMLElementBuilder& elementBuilder() const noexcept { return *m_elementBuilder; }

protected:
    GVZTypedDescriptorReader(const tDescriptorVocabulary& vocabulary, GVZPackageReader* packageReader,
                             std::uint32_t providerFlags) noexcept;

    bool provides(std::uint32_t flag) const noexcept { return (m_providerFlags & flag) != 0; }
    /// `name` without a prefix that this vocabulary knows.
    std::string_view localName(const char* name) const noexcept;

private:
    enum class List
    {
        kNone,
        kProperties,
        kResources,
    };

    void startTopLevel(std::string_view name, const char** attributes);
    void startListItem(std::string_view name, const char** attributes);
    void startResourceDetail(std::string_view name, const char** attributes);
    void endResource();

    const tDescriptorVocabulary& m_vocabulary;
    GVZPackageReader* m_packageReader;
    GVZXMLElementBuilder m_defaultElementBuilder;
    GVZXMLElementBuilder* m_elementBuilder = &m_defaultElementBuilder;
    std::uint32_t m_providerFlags;

    List m_list = List::kNone;
    const tResourceRule* m_resourceRule = nullptr;
    std::unique_ptr<GVZResource> m_resource;
    GVZCoordinateSystem* m_coordinateSystem = nullptr; // the last one begun in m_resource
};

/// Gives a typed reader a filter of its own type.
template <class Reader>
class GVZFilteredDescriptorReader : public GVZTypedDescriptorReader
{
public:
    /// Borrows a reader that is given every item first, except those nested in a resource.
    void setFilter(Reader* filter) noexcept { m_filter = filter; }
    Reader* filter() const noexcept { return m_filter; }

protected:
    using GVZTypedDescriptorReader::GVZTypedDescriptorReader;

private:
    Reader* m_filter = nullptr;
};

} // namespace GVZToolkit
