#pragma once

#include "gvz/opc/PartContainer.h"
#include "gvz/opc/XMLPart.h"
#include "gvz/opc/reader/GVZXDocumentSequenceReader.h"
#include "gvzcore/Vector.h"

namespace GVZToolkit {

/// The manifest part of one document of a sequence.
class GVZXGVZDocument : public OPCPart
{};

/// The part that names the manifests of a GVZX package. Reading collects references, and writing lists documents;
/// neither sees the other's.
class GVZXGVZDocumentSequence : public OPCXMLPart, public GVZXGVZDocumentSequenceReader, private OPCPartContainer
{
public:
    GVZXGVZDocumentSequence() : OPCXMLPart({}, u"GVZDocumentSequence.gvzseq") {}
    ~GVZXGVZDocumentSequence() override;

    void serializeXML(GVZXMLSerializer& serializer) override;

    /// A snapshot of the references read, in their order; never null.
    std::unique_ptr<GVZConstIterator<GVZString>> manifestReferences() const { return m_references.constIterator(); }
    GVZString _provideManifestReference(const GVZString& source) override;

    /// Without `own` the document is only watched.
    void addDocument(GVZXGVZDocument& document, bool own) { addPart(document, own); }
    GVZXGVZDocument* addDocument(std::unique_ptr<GVZXGVZDocument> document) { return addPart(std::move(document)); }

private:
    GVZOrderedVector<GVZString> m_references;
};

} // namespace GVZToolkit
