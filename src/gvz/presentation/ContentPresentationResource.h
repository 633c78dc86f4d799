#pragma once

#include "gvz/package/Resource.h"
#include "gvz/package/utility/AddedNamespaces.h"
#include "gvz/presentation/ContentPresentationDocument.h"

namespace GVZToolkit {

/// A resource that holds a content presentation document, and is that document once its section has read it.
class GVZContentPresentationResource : public GVZResource, public GVZContentPresentationDocument
{
public:
    explicit GVZContentPresentationResource(GVZPackageReader* packageReader = nullptr) : GVZResource(packageReader) {}

    /// The package's entry, except that a document with presentations is written anew for the first stream, and for
    /// every stream when there is no entry.
    std::unique_ptr<GVZInputStream> getInputStream(bool cache = false) override;

    /// In a presentation document, the document; elsewhere the resource.
    void serializeXML(GVZXMLSerializer& serializer, std::uint32_t flags) override;
    /// Keeps the namespace without writing it. Throws GVZUnexpectedException for a prefix that is taken.
    const GVZXMLNamespace* addNamespace(const GVZString& prefix, const GVZString& uri) override
    {
        return &m_namespaces.add(prefix, uri);
    }

private:
    AddedNamespaces m_namespaces;
    bool m_serialized = false;
};

} // namespace GVZToolkit
