#pragma once

#include "gvz/package/XMLElementBuilder.h"
#include "gvzcore/xml/XMLCallback.h"

#include <cstdint>
#include <memory>

namespace GVZToolkit {

/// Reads a content presentation document. Names are compared whole, so an element with a prefix is not recognised.
///
/// Each finished item goes to a provide operation of the filter, if there is one, and its result to the same operation
/// of this reader. What comes back joins its parent, where null is a GVZInvalidArgumentException. A presentation has
/// no parent: one that comes back is deleted, as is whatever was built outside a view.
///
/// A model view node declares the prefixes that the user attributes of its scene take from the elements around them.
class GVZContentPresentationReader : public GVZXMLCallback
{
public:
    // The provider flags. An element whose flag is clear is skipped like an unknown one.
    static constexpr std::uint16_t kProvideVersion = 0x01;
    static constexpr std::uint16_t kProvidePresentations = 0x02;
    static constexpr std::uint16_t kProvideViews = 0x04;
    static constexpr std::uint16_t kProvidePropertyReferences = 0x08;
    static constexpr std::uint16_t kProvideNodes = 0x10;
    static constexpr std::uint16_t kProvideReferenceNodes = 0x20;
    static constexpr std::uint16_t kProvideModelViewNodes = 0x40;
    static constexpr std::uint16_t kProvideAll = 0xFF;

    /// Nodes that nest deeper are refused with GVZOverflowException. Trees are written, walked and destroyed
    /// recursively, and this bounds the stack that a document can make them use.
    static constexpr std::size_t kMaxNodeDepth = 512;

    explicit GVZContentPresentationReader(std::uint16_t providerFlags = kProvideAll) noexcept;
    ~GVZContentPresentationReader() override;

    void notifyStartElement(const char* name, const char** attributes) override;
    void notifyEndElement(const char* name) override;
    void notifyStartDocument() override;

    virtual double provideVersion(double version);
    virtual std::unique_ptr<GVZContentPresentation>
    providePresentation(std::unique_ptr<GVZContentPresentation> presentation);
    virtual std::unique_ptr<GVZContentPresentationView> provideView(std::unique_ptr<GVZContentPresentationView> view);
    virtual std::unique_ptr<GVZPropertyReference>
    providePropertyReference(std::unique_ptr<GVZPropertyReference> reference);
    virtual std::unique_ptr<GVZContentPresentationNode> provideNode(std::unique_ptr<GVZContentPresentationNode> node);
    virtual std::unique_ptr<GVZContentPresentationReferenceNode>
    provideReferenceNode(std::unique_ptr<GVZContentPresentationReferenceNode> node);
    virtual std::unique_ptr<GVZContentPresentationModelViewNode>
    provideSceneNode(std::unique_ptr<GVZContentPresentationModelViewNode> node);

    /// Borrows the filter until another one, or null, is set.
    void setFilter(GVZContentPresentationReader* filter) noexcept { m_filter = filter; }
    GVZContentPresentationReader* filter() const noexcept { return m_filter; }

private:
    class Reading;

    GVZXMLElementBuilder m_builder;
    std::uint16_t m_providerFlags;
    GVZContentPresentationReader* m_filter = nullptr;
    std::unique_ptr<Reading> m_reading; // what is under construction; null between documents
};

} // namespace GVZToolkit
