#pragma once

#include "gvz/package/Attributes.h"
#include "gvz/package/XMLElementBuilder.h"
#include "gvzcore/xml/XMLCallback.h"
#include "gvzcore/xml/XMLElement.h"

#include <cstdint>
#include <string_view>

namespace GVZToolkit {

class GVZContent;
class GVZDependency;
class GVZInterface;
class GVZPackageContentPresentations;
class GVZPackageReader;
class GVZProperty;
class GVZSection;

/// Turns a manifest document into model objects, and hands each to a provide operation when its element ends.
///
/// A provide operation keeps its item or returns it; what the reader's own one returns is freed. It receives null for
/// an element that a list should not hold, and for an item that the filter held back.
class GVZManifestReader : public GVZXMLCallback
{
public:
    enum ProviderFlag : std::uint8_t
    {
        kProvideNone = 0,
        kProvideVersion = 0x01,
        kProvideObjectID = 0x02,
        kProvideDependencies = 0x04,
        kProvideInterfaces = 0x08,
        kProvideProperties = 0x10,
        kProvideSections = 0x20,
        kProvideContents = 0x40,
        kProvidePresentations = 0x80,
        kProvideAll = 0xFF,
    };

    /// Borrows the package reader, without which no section is built.
    explicit GVZManifestReader(GVZPackageReader* packageReader = nullptr, std::uint8_t providerFlags = kProvideAll);
    ~GVZManifestReader() override;

    void notifyStartElement(const char* name, const char** attributes) override;
    void notifyEndElement(const char* name) override;
    void notifyStartDocument() override;

    virtual double _provideVersion(double version);
    virtual const char* _provideObjectID(const char* objectID);
    virtual std::unique_ptr<GVZDependency> _provideDependency(std::unique_ptr<GVZDependency> dependency);
    virtual std::unique_ptr<GVZInterface> _provideInterface(std::unique_ptr<GVZInterface> documentInterface);
    virtual std::unique_ptr<GVZProperty> _provideProperty(std::unique_ptr<GVZProperty> property);
    /// A filter may make itself the section's primary owner and still pass it on: it then stays the filter's.
    virtual std::unique_ptr<GVZSection> _provideSection(std::unique_ptr<GVZSection> section);
    virtual std::unique_ptr<GVZContent> _provideContent(std::unique_ptr<GVZContent> content);
    virtual std::unique_ptr<GVZPackageContentPresentations>
    _provideContentPresentations(std::unique_ptr<GVZPackageContentPresentations> presentations);

    /// Borrows a reader that is given every item first; what it returns is what this one receives.
    void setFilter(GVZManifestReader* filter) noexcept { m_filter = filter; }
    GVZManifestReader* filter() const noexcept { return m_filter; }
    /// The prefixes and URIs that the document read last declares: those of its root, then each prefix that an inner
    /// element declares first, in the order of the document; empty for a root that is not "Manifest".
    const NamespaceDeclarations::List& declaredNamespaces() const noexcept { return m_declaredNamespaces.list(); }

private:
    void startRoot(std::string_view name, const char** attributes);
    void startList(std::string_view name, const char** attributes);
    void startItem(std::string_view name, const char** attributes);
    void startInsideSection(std::string_view name, const char** attributes);
    void endItem();

    template <class Item>
    Item provide(Item (GVZManifestReader::*slot)(Item), Item item);
    template <class Element>
    std::unique_ptr<Element>
        provideCurrent(std::unique_ptr<Element> (GVZManifestReader::*slot)(std::unique_ptr<Element>));

    GVZPackageReader* m_packageReader;
    GVZXMLElementBuilder m_elementBuilder;
    GVZManifestReader* m_filter = nullptr;
    std::uint8_t m_providerFlags;

    std::uint32_t m_depth = 0;
    ProviderFlag m_list = kProvideNone;
    std::unique_ptr<GVZXMLBuildable> m_currentElement;
    bool m_foreignDocument = false; // its root is not "Manifest"
    NamespaceDeclarations m_declaredNamespaces;
};

} // namespace GVZToolkit
