/*
 * Collects the elements that parsing hands over, and writes the document out. Each provide
 * function enters its element in an index: nodes and views then go back to the caller, who owns
 * them, while a presentation moves into the container and the caller gets null. Lookup and
 * discarding work on those indexes alone.
 */
#include "gvz/presentation/ContentPresentationDocument.h"

#include "gvz/presentation/ContentPresentation.h"
#include "gvz/presentation/ContentPresentationModelViewNode.h"
#include "gvz/presentation/ContentPresentationView.h"
#include "gvzcore/ansi/NumberText.h"
#include "gvzcore/xml/XMLSerializer.h"

namespace GVZToolkit {

namespace {

/// What every document is written as, whatever version its text named.
constexpr double kVersion = 1.0;
constexpr int kVersionDigits = 2;

template <class Element>
std::unique_ptr<Element> enteredIn(ElementIndex& index, std::unique_ptr<Element> element)
{
    // The index gets a reference, while ownership passes through to the caller. Null passes
    // through without an entry.
    if (element)
        index.insert(*element);
    return element;
}

} // namespace

void GVZContentPresentationDocument::_Serializer::serializeXML(GVZXMLSerializer& serializer, std::uint32_t flags)
{
    if (!(flags & Serialize::kContentPresentation))
        return;
    serializer.startElement(u"ContentPresentation", prefixIn(Serialize::kDescriptor, flags));
    serializer.addAttribute(u"version", paddedGeneralText(kVersion, kVersionDigits));
    m_document.presentationSerializer().serializeXML(serializer, flags);
    serializer.endElement();
}

std::unique_ptr<GVZIterator<GVZContentPresentationNode*>> GVZContentPresentationDocument::getNodes() const
{
    return m_nodes.snapshot<GVZContentPresentationNode>();
}

GVZContentPresentationNode* GVZContentPresentationDocument::getNode(const GVZString& id) const
{
    // The unchecked cast relies on m_nodes being filled only by provideNode, provideReferenceNode
    // and provideSceneNode. A null result stays null.
    return static_cast<GVZContentPresentationNode*>(m_nodes.find(id));
}

GVZContentPresentationView* GVZContentPresentationDocument::getView(const GVZString& id) const
{
    return static_cast<GVZContentPresentationView*>(m_views.find(id));
}

void GVZContentPresentationDocument::discardPresentationsRead()
{
    while (!m_presentationsRead.empty()) {
        auto* presentation = static_cast<GVZContentPresentation*>(*m_presentationsRead.begin());
        // The entry goes while the presentation is still alive. Each pass thus shortens the index,
        // and starts anew from its beginning, so no iterator outlives a removal.
        m_presentationsRead.remove(*presentation);
        removePresentation(presentation, true);
    }
}

std::unique_ptr<GVZContentPresentation>
GVZContentPresentationDocument::providePresentation(std::unique_ptr<GVZContentPresentation> presentation)
{
    // Entered before the container takes the pointer over, which is what lets
    // discardPresentationsRead() tell presentations read from those added otherwise.
    addPresentation(enteredIn(m_presentationsRead, std::move(presentation)));
    return nullptr;
}

std::unique_ptr<GVZContentPresentationView>
GVZContentPresentationDocument::provideView(std::unique_ptr<GVZContentPresentationView> view)
{
    return enteredIn(m_views, std::move(view));
}

std::unique_ptr<GVZContentPresentationNode>
GVZContentPresentationDocument::provideNode(std::unique_ptr<GVZContentPresentationNode> node)
{
    return enteredIn(m_nodes, std::move(node));
}

std::unique_ptr<GVZContentPresentationReferenceNode>
GVZContentPresentationDocument::provideReferenceNode(std::unique_ptr<GVZContentPresentationReferenceNode> node)
{
    return enteredIn(m_nodes, std::move(node));
}

std::unique_ptr<GVZContentPresentationModelViewNode>
GVZContentPresentationDocument::provideSceneNode(std::unique_ptr<GVZContentPresentationModelViewNode> node)
{
    // Shares the index of the other nodes, so getNode() and getNodes() cover this kind as well.
    return enteredIn(m_nodes, std::move(node));
}

} // namespace GVZToolkit
