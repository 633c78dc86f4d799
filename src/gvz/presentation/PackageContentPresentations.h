#pragma once

#include "gvz/package/utility/AddedNamespaces.h"
#include "gvz/presentation/ContentPresentationDocument.h"

namespace GVZToolkit {

/// The presentations of the package as a whole: the document that the manifest names, read on demand.
class GVZPackageContentPresentations : public GVZXMLBuildable,
                                       public GVZContentPresentationDocument,
                                       public GVZXMLSerializable
{
public:
    /// Borrows the package reader, which may be null.
    explicit GVZPackageContentPresentations(GVZPackageReader* packageReader = nullptr) noexcept
        : m_packageReader(packageReader)
    {}

    void parseAttributeList(const char** list) override;

    /// Parses the document into `reader`, each time, and leaves this object as it is. Throws GVZIllegalStateException
    /// without a package reader.
    virtual void load(GVZContentPresentationReader& reader);
    /// Fills this object, in place of what a failed call left in it; a `filter` becomes its filter. Does nothing
    /// without a package reader, or after a success.
    virtual void load(GVZContentPresentationReader* filter = nullptr);

    /// In the manifest, and only when there are presentations, "Presentations" with a new href, which replaces the old
    /// one. In a presentation document, the document.
    void serializeXML(GVZXMLSerializer& serializer, std::uint32_t flags) override;
    /// Keeps the namespace without writing it. Throws GVZUnexpectedException for a prefix that is taken.
    const GVZXMLNamespace* addNamespace(const GVZString& prefix, const GVZString& uri) override
    {
        return &m_namespaces.add(prefix, uri);
    }

    const GVZString& href() const noexcept { return m_href; }
    bool loaded() const noexcept { return m_loaded; }

private:
    AddedNamespaces m_namespaces;
    GVZString m_href;
    GVZPackageReader* m_packageReader;
    bool m_loaded = false;
};

} // namespace GVZToolkit
