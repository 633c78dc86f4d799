#pragma once

#include "gvz/presentation/ContentPresentationReader.h"
#include "gvz/presentation/utility/ContentPresentationContainer.h"

namespace GVZToolkit {

/// A content presentation document in memory, filled by parsing its text with the document as the callback. A further
/// text adds to it. It takes no lock: any number of threads may walk one that nobody reads into or writes out.
///
/// The nodes and views that were read can be found by id for as long as they live.
class GVZContentPresentationDocument : public GVZContentPresentationContainer, public GVZContentPresentationReader
{
public:
    /// Writes "ContentPresentation" for Serialize::kContentPresentation, and nothing otherwise.
    class _Serializer : public GVZXMLSerializable
    {
    public:
        explicit _Serializer(GVZContentPresentationDocument& document) noexcept : m_document(document) {}
        void serializeXML(GVZXMLSerializer& serializer, std::uint32_t flags) override;

    private:
        GVZContentPresentationDocument& m_document;
    };

    /// Every node that was read, in the order in which their elements ended: children before their parent.
    virtual std::unique_ptr<GVZIterator<GVZContentPresentationNode*>> getNodes() const;
    /// Of those with this id, the one that was read last; null when there is none.
    virtual GVZContentPresentationNode* getNode(const GVZString& id) const;
    virtual GVZContentPresentationView* getView(const GVZString& id) const;

    /// Deletes the presentations that were read into the document and are still its own, so that their text can be read
    /// again: those without an id would otherwise repeat.
    void discardPresentationsRead();

    _Serializer& documentSerializer() noexcept { return m_serializer; }

    /// Keeps the presentation, and returns null.
    std::unique_ptr<GVZContentPresentation>
    providePresentation(std::unique_ptr<GVZContentPresentation> presentation) override;
    std::unique_ptr<GVZContentPresentationView> provideView(std::unique_ptr<GVZContentPresentationView> view) override;
    std::unique_ptr<GVZContentPresentationNode> provideNode(std::unique_ptr<GVZContentPresentationNode> node) override;
    std::unique_ptr<GVZContentPresentationReferenceNode>
    provideReferenceNode(std::unique_ptr<GVZContentPresentationReferenceNode> node) override;
    std::unique_ptr<GVZContentPresentationModelViewNode>
    provideSceneNode(std::unique_ptr<GVZContentPresentationModelViewNode> node) override;

private:
    _Serializer m_serializer{*this};
    ElementIndex m_presentationsRead;
    ElementIndex m_nodes;
    ElementIndex m_views;
};

} // namespace GVZToolkit
