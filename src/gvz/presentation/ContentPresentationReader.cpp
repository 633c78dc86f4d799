/*
 * Builds the presentation tree from the start and end events of an XML parser. The first start
 * event creates a Reading, which holds the state of one document and is dropped when the root
 * element ends or a new document starts. Depth decides what an element can be: the outer levels
 * give version, presentation and view, and whatever lies deeper is handled as content. Nodes wait
 * on a stack until their end tag; then they pass through the provide operations and join the node
 * or view around them. Elements within a model view node that are not recognised here go to the
 * scene reader.
 */
#include "gvz/presentation/ContentPresentationReader.h"

#include "gvz/package/Attributes.h"
#include "gvz/presentation/ContentPresentation.h"
#include "gvz/presentation/ContentPresentationModelViewNode.h"
#include "gvz/presentation/ContentPresentationView.h"
#include "gvz/presentation/PropertyReference.h"
#include "gvz/presentation/utility/ModelSceneReader.h"

#include <map>
#include <set>
#include <string_view>
#include <vector>

namespace GVZToolkit {

namespace {

// The depths at which elements count, the root being at 0. Whatever lies below a view's depth is its content.
constexpr std::size_t kRootDepth = 0;
// Depths 1 and 3 are not examined by name, so the elements there serve as plain wrappers. With the
// root at 0, a presentation counts at 2, a view at 4, and content starts at 5.
constexpr std::size_t kPresentationDepth = 2;
constexpr std::size_t kViewDepth = 4;

} // namespace

/// The reading of one document. It owns everything whose element is still open, so a document that ends part way
/// leaks nothing.
class GVZContentPresentationReader::Reading
{
public:
    explicit Reading(GVZContentPresentationReader& reader) noexcept : m_reader(reader) {}

    void start(std::string_view name, const char** list);
    void end(std::string_view name);
    // True before the first start tag as well, so it tells something only after an end tag has
    // been handled.
    bool finished() const noexcept { return m_depth == kRootDepth; }

private:
    using Reader = GVZContentPresentationReader;

    // A node whose end tag has not come yet. The depth identifies that end tag, since elements in
    // between may bear any name.
    struct OpenNode
    {
        std::unique_ptr<GVZContentPresentationNode> node;
        std::size_t depth;
    };

    /// A namespace that an open element declares.
    struct Declaration
    {
        // Depth of the declaring element, which tells a declaration of the current element from an
        // inherited one.
        std::size_t depth;
        GVZString uri;
    };

    bool wants(std::uint16_t flag) const noexcept { return m_reader.m_providerFlags & flag; }

    /// Passes an item through the filter and the reader.
    template <class Item>
    Item provide(Item (Reader::*operation)(Item), Item item)
    {
        // The filter's result replaces the item, so this reader's own operation sees what the
        // filter returned, which may be null.
        if (m_reader.m_filter)
            item = (m_reader.m_filter->*operation)(std::move(item));
        return (m_reader.*operation)(std::move(item));
    }

    // The cast is unchecked: the caller must know that the node really is a `Node`. closeNode()
    // takes this from the dynamic type or from the element name under which the node was built.
    // Ownership passes directly from release() into the new pointer.
    template <class Node>
    std::unique_ptr<Node> provideAs(std::unique_ptr<Node> (Reader::*operation)(std::unique_ptr<Node>),
                                    std::unique_ptr<GVZContentPresentationNode> node)
    {
        return provide(operation, std::unique_ptr<Node>(static_cast<Node*>(node.release())));
    }

    /// The innermost open node, when it is a `Node`.
    template <class Node>
    Node* currentNode() const noexcept
    {
        return m_nodes.empty() ? nullptr : dynamic_cast<Node*>(m_nodes.back().node.get());
    }

    // The place where a finished node belongs: the innermost open node, else the view, else null
    // when no view is being built.
    GVZContentPresentationNodeContainer* currentContainer() const noexcept
    {
        if (m_nodes.empty())
            return m_view.get();
        return m_nodes.back().node.get();
    }

    void startContent(std::string_view name, const char** list);
    void endContent(std::string_view name);
    void openNode(std::unique_ptr<GVZContentPresentationNode> node);
    void closeNode(std::string_view name);
    void readPropertyReferenceURI(const Attributes& attributes);
    void readUserAttributes(const Attributes& attributes);
    void openDeclarations(const char** list);

    Reader& m_reader;
    std::size_t m_depth = kRootDepth;
    std::unique_ptr<GVZContentPresentation> m_presentation;
    std::unique_ptr<GVZContentPresentationView> m_view;
    // Set between the start and end tag of a property reference, and emptied when it is handed on.
    std::unique_ptr<GVZPropertyReference> m_propertyReference;
    // Outermost first. The depths rise strictly, since a node is pushed at its own element's depth
    // and popped at its end.
    std::vector<OpenNode> m_nodes;
    std::map<GVZString, std::vector<Declaration>> m_declarations;      // by prefix, the innermost last
    std::vector<std::pair<std::size_t, GVZString>> m_declaredPrefixes; // with their depths, in the order declared
    ModelSceneReader m_sceneReader;
};

void GVZContentPresentationReader::Reading::start(std::string_view name, const char** list)
{
    // Comes first because the content handlers look prefixes up, and the element's own
    // declarations must already count. Both steps use the depth before it is raised below.
    openDeclarations(list);
    if (m_depth > kViewDepth) {
        startContent(name, list);
    } else if (m_depth == kRootDepth && name == "ContentPresentation" && wants(kProvideVersion)) {
        double version = 0;
        Attributes(list, kNoPrefixes).read("version", version);
        provide(&Reader::provideVersion, version);
    } else if (m_depth == kPresentationDepth && name == "Presentation" && wants(kProvidePresentations)) {
        m_presentation = m_reader.m_builder.buildContentPresentation(list);
    } else if (m_depth == kViewDepth && name == "View" && wants(kProvideViews) && m_presentation) {
        // A view needs an open presentation, because end() adds it to that presentation without a
        // further test.
        m_view = m_reader.m_builder.buildContentPresentationView(list);
    }
    ++m_depth;
}

void GVZContentPresentationReader::Reading::end(std::string_view name)
{
    // Lowered first, so the end tag sees the same depth as its start tag did. A view starts at 4
    // and leaves the depth at 5; its end brings it back to 4 and matches kViewDepth.
    --m_depth;
    if (m_depth > kViewDepth)
        endContent(name);
    else if (m_depth == kViewDepth && m_view)
        m_presentation->addView(provide(&Reader::provideView, std::move(m_view)));
    else if (m_depth == kPresentationDepth && m_presentation)
        provide(&Reader::providePresentation, std::move(m_presentation));
    // Takes back what this element declared. The list is ordered by depth, so its entries stand at
    // the back, and an outer declaration of the same prefix becomes the innermost again.
    for (; !m_declaredPrefixes.empty() && m_declaredPrefixes.back().first == m_depth; m_declaredPrefixes.pop_back()) {
        const auto declarations = m_declarations.find(m_declaredPrefixes.back().second);
        declarations->second.pop_back();
        if (declarations->second.empty())
            m_declarations.erase(declarations);
    }
}

void GVZContentPresentationReader::Reading::startContent(std::string_view name, const char** list)
{
    GVZXMLElementBuilder& builder = m_reader.m_builder;
    // The names are tried in order, and an element whose flag is clear falls through to the last
    // branch. There it reaches the scene reader if a model view node is innermost, and is ignored
    // otherwise.
    if (name == "PropertyReference" && wants(kProvidePropertyReferences))
        m_propertyReference = builder.buildPropertyReference(list);
    else if (name == "Node" && wants(kProvideNodes) && currentContainer())
        openNode(builder.buildContentPresentationNode(list));
    else if (name == "ReferenceNode" && wants(kProvideReferenceNodes))
        openNode(builder.buildContentPresentationReferenceNode(list));
    else if (name == "PropertyReferenceURI")
        readPropertyReferenceURI(Attributes(list, kNoPrefixes));
    else if (name == "ModelViewNode" && wants(kProvideModelViewNodes))
        openNode(builder.buildContentPresentationModelViewNode(list));
    else if (name == "UserAttributes")
        readUserAttributes(Attributes(list, kNoPrefixes));
    else if (auto* modelView = currentNode<GVZContentPresentationModelViewNode>())
        m_sceneReader.start(*modelView, name, Attributes(list, kNoPrefixes));
}

void GVZContentPresentationReader::Reading::endContent(std::string_view name)
{
    // Compared by depth and not by name: with a node open at 6, an element ending at 7 is its
    // content, even if it is called "Node" too.
    if (!m_nodes.empty() && m_nodes.back().depth == m_depth) {
        closeNode(name);
    } else if (name == "PropertyReference" && m_propertyReference) {
        auto reference = provide(&Reader::providePropertyReference, std::move(m_propertyReference));
        // Without a view the reference has been through the provide operations, but is deleted
        // here.
        if (m_view)
            m_view->addPropertyReference(std::move(reference));
    } else if (currentNode<GVZContentPresentationModelViewNode>()) {
        m_sceneReader.end(name);
    }
}

void GVZContentPresentationReader::Reading::openNode(std::unique_ptr<GVZContentPresentationNode> node)
{
    // Tested before the push, so 512 nodes can be open and the next one is refused. That node is
    // destroyed as the exception leaves.
    if (m_nodes.size() == kMaxNodeDepth)
        throw GVZOverflowException(u"The presentation nodes are nested too deeply");
    m_nodes.push_back({std::move(node), m_depth});
}

void GVZContentPresentationReader::Reading::closeNode(std::string_view name)
{
    auto* const modelView = currentNode<GVZContentPresentationModelViewNode>();
    // Ends the recording before the node is handed on, so the provide operations receive a closed
    // scene.
    if (modelView)
        modelView->close();

    // The node leaves the stack before the parent is looked up; otherwise currentContainer() would
    // return the node itself. The modelView pointer serves below just to tell the kind.
    auto node = std::move(m_nodes.back().node);
    m_nodes.pop_back();
    GVZContentPresentationNodeContainer* parent = currentContainer();
    // Nothing is there to hold the node, so it is deleted on return without having been provided.
    if (!parent)
        return;

    if (modelView)
        parent->addNode(provideAs(&Reader::provideSceneNode, std::move(node)));
    else if (name == "ReferenceNode")
        parent->addNode(provideAs(&Reader::provideReferenceNode, std::move(node)));
    else
        parent->addNode(provide(&Reader::provideNode, std::move(node)));
}

void GVZContentPresentationReader::Reading::readPropertyReferenceURI(const Attributes& attributes)
{
    // Model view nodes are matched too, as they derive from the reference node. The entry is
    // dropped when the innermost node is of another kind or either attribute is missing.
    auto* node = currentNode<GVZContentPresentationReferenceNode>();
    GVZString referenceID;
    GVZString uri;
    if (node && attributes.read("propertyReferenceID", referenceID) && attributes.read("uri", uri))
        node->setPropertyReferenceURI(referenceID, uri);
}

void GVZContentPresentationReader::Reading::readUserAttributes(const Attributes& attributes)
{
    auto* node = dynamic_cast<GVZContentPresentationModelViewNode*>(m_sceneReader.readUserAttributes(attributes));
    if (!node)
        return;
    // The node writes the attributes under their prefixes, so it declares what only an element around it declared. What
    // this element declares stays among its attributes, and is written with them. A prefix that the node binds to
    // another namespace is bound again among the change's attributes, once for the element.
    std::set<GVZString> rebound;
    for (const auto [name, value] : attributes) {
        // For "a:b" the prefix is "a". Names without a colon, or with one in front, have no prefix
        // to resolve.
        const std::size_t colon = name.find(':');
        if (colon == 0 || colon == std::string_view::npos)
            continue;
        const GVZString prefix(name.substr(0, colon));
        const auto declarations = m_declarations.find(prefix);
        if (declarations == m_declarations.end() || declarations->second.empty())
            continue;
        const Declaration& innermost = declarations->second.back();
        // Example: the node binds p to U1, an element inside it binds p to U2, and a
        // UserAttributes element deeper down uses p:x and p:y. The innermost binding is U2, which
        // the node does not have, and p is taken, so U2 is kept with the change; the set stops p:y
        // from keeping it twice. Had the node no p at all, it would declare U2 itself.
        if (innermost.depth == m_depth || node->declaresNamespace(prefix, innermost.uri))
            continue;
        if (!node->declaresNamespace(prefix))
            node->addNamespace(prefix, innermost.uri);
        else if (rebound.insert(prefix).second)
            m_sceneReader.keepDeclaration(prefix, innermost.uri);
    }
}

void GVZContentPresentationReader::Reading::openDeclarations(const char** list)
{
    if (!list)
        return;
    for (const auto [name, uri] : Attributes(list, kNoPrefixes)) {
        const auto prefix = GVZContentPresentationModelViewNode::declaredPrefix(name);
        if (prefix.empty() || uri.empty())
            continue;
        // A prefix stays listed only when its declaration stands, so that the end of the element finds each.
        m_declaredPrefixes.emplace_back(m_depth, GVZString(prefix));
        try {
            // If this throws, the prefix just listed is removed again; end() looks up each listed
            // prefix and uses the result without a test.
            m_declarations[m_declaredPrefixes.back().second].push_back({m_depth, GVZString(uri)});
        } catch (...) {
            m_declaredPrefixes.pop_back();
            throw;
        }
    }
}

GVZContentPresentationReader::GVZContentPresentationReader(std::uint16_t providerFlags) noexcept
    : m_providerFlags(providerFlags)
{}

GVZContentPresentationReader::~GVZContentPresentationReader() = default;

void GVZContentPresentationReader::notifyStartElement(const char* name, const char** attributes)
{
    // Created on demand, so reading works even when no start of the document was announced.
    if (!m_reading)
        m_reading = std::make_unique<Reading>(*this);
    m_reading->start(name, attributes);
}

void GVZContentPresentationReader::notifyEndElement(const char* name)
{
    if (!m_reading)
        return;
    // An end tag without a reading is ignored above, which keeps the depth from falling below the
    // root's.
    m_reading->end(name);
    if (m_reading->finished())
        m_reading.reset();
}

void GVZContentPresentationReader::notifyStartDocument()
{
    // Discards what a previous document left open when it broke off, together with its depth and
    // declarations.
    m_reading.reset();
}

// By default the provide operations return their item unchanged. An override may replace it, and
// what it returns is what gets added to the parent.
double GVZContentPresentationReader::provideVersion(double version)
{
    return version;
}

std::unique_ptr<GVZContentPresentation>
GVZContentPresentationReader::providePresentation(std::unique_ptr<GVZContentPresentation> presentation)
{
    return presentation;
}

std::unique_ptr<GVZContentPresentationView>
GVZContentPresentationReader::provideView(std::unique_ptr<GVZContentPresentationView> view)
{
    return view;
}

std::unique_ptr<GVZPropertyReference>
GVZContentPresentationReader::providePropertyReference(std::unique_ptr<GVZPropertyReference> reference)
{
    return reference;
}

std::unique_ptr<GVZContentPresentationNode>
GVZContentPresentationReader::provideNode(std::unique_ptr<GVZContentPresentationNode> node)
{
    return node;
}

std::unique_ptr<GVZContentPresentationReferenceNode>
GVZContentPresentationReader::provideReferenceNode(std::unique_ptr<GVZContentPresentationReferenceNode> node)
{
    return node;
}

std::unique_ptr<GVZContentPresentationModelViewNode>
GVZContentPresentationReader::provideSceneNode(std::unique_ptr<GVZContentPresentationModelViewNode> node)
{
    return node;
}

} // namespace GVZToolkit
