/*
 * Checks how a ModelView node records changes to a scene, writes them as XML and reads them back.
 * The tests make changes through setters, submitted handlers or parsed text, then compare what the
 * node writes inside its ModelScene element with text built by the helpers below. Changes to an
 * instance need a current instance, while changes to the whole scene interrupt it, so the order of
 * calls decides the expected nesting. Later tests cover reset flags, namespace declarations and
 * the calls that the node refuses.
 */
#include "Presentations.h"
#include "gvz/presentation/ModelSceneChanges.h"

#include <sstream>
#include <typeinfo>

namespace PresentationTests {
namespace {

// These are the exact forms that the node writes, so they serve both as input and as expected
// output. A color without channels still writes an empty Channels element.
const std::string kShown = R"(<InstanceVisibility state="on"/>)";
const std::string kShaded = R"(<DisplayMode mode="Shaded"/>)";
const std::string kPlainColor = R"(<Color mask="0"><Channels/></Color>)";
const std::string kNoInstance = "GVZIllegalStateException: There is no currently instance to receive this change";

// Without changes the element closes itself: instance("A", "") gives <InstanceAttributes id="A"/>.
// Both branches of the conditional begin with the quote that ends the id.
std::string instance(const std::string& id, const std::string& changes)
{
    return "<InstanceAttributes id=\"" + id + (changes.empty() ? "\"/>" : "\">" + changes + "</InstanceAttributes>");
}

/// What stands inside the node's "ModelScene" element.
std::string sceneOf(ModelView& node)
{
    // A ModelView is also a GVZModelScene, so the cast settles which of its bases is written.
    const std::string text = written(static_cast<Node&>(node));
    const std::string start = "<ModelScene>";
    const std::string end = "</ModelScene></ModelViewNode>";
    // A scene without changes is written as one self-closing tag, which has no inner text to cut
    // out.
    if (text.ends_with("<ModelScene/></ModelViewNode>"))
        return "";
    // An ASSERT macro cannot be used in a function that returns a value, so a mismatch is only
    // recorded here and the cutting below still runs.
    EXPECT_THAT(text, testing::EndsWith(end));
    return text.substr(0, text.size() - end.size()).substr(text.find(start) + start.size());
}

// Parses the changes inside a node with the id "m" and keeps the document alive. The reference
// from node() points into that document, so use it only while this object lives; a temporary lasts
// until the end of its full expression.
struct ReadModelView
{
    explicit ReadModelView(const std::string& changes)
    {
        parseXml(documentOfNodes("<ModelViewNode id='m'><ModelScene>" + changes + "</ModelScene></ModelViewNode>"),
                 document);
    }
    // The cast is to a reference, so a node of another type throws std::bad_cast instead of giving
    // null.
    ModelView& node() const { return dynamic_cast<ModelView&>(*document.getNode(u"m")); }

    Document document;
};

// A change of the whole scene cannot stand inside an instance, so it ends A. The next instance
// change opens A again under the same id, once, even after two display modes in a row.
TEST(ModelView, ReopensAnInstanceAfterAChangeOfTheWholeScene)
{
    ModelView node;
    EXPECT_EQ(thrownBy([&] { node.setVisibility(true); }), kNoInstance);
    node.setCurrentInstanceID(u"A");
    // The handler is submitted untouched, which is why the expected color has mask 0 and no
    // channels.
    node.submit(node.getColorHandler());
    node.setDisplayMode(ModelView::kShaded);
    node.setDisplayMode(ModelView::kShaded);
    node.setVisibility(true);
    // This lock joins the visibility in the reopened A, and it is written without a type
    // attribute.
    node.lockAttribute(6);
    EXPECT_EQ(sceneOf(node),
              instance("A", kPlainColor) + kShaded + kShaded + instance("A", kShown + "<AttributeLock/>"));

    // A is open again at this point. The first close() records one more change and the second
    // finds nothing open, so the count grows by 1 and not by 2.
    const std::size_t whileOpen = node.changes().size();
    node.close();
    node.close();
    EXPECT_EQ(node.changes().size(), whileOpen + 1);
}

// The reopening is only pending until the next instance change. Choosing B replaces the pending A,
// so the visibility lands in B; close() after the second display mode drops the pending B, so the
// last setter has no instance and throws.
TEST(ModelView, OpeningOrClosingCancelsTheReopening)
{
    ModelView node;
    node.setCurrentInstanceID(u"A");
    node.setDisplayMode(ModelView::kShaded);
    node.setCurrentInstanceID(u"B");
    node.setVisibility(true);
    node.setDisplayMode(ModelView::kShaded);
    node.close();
    EXPECT_EQ(thrownBy([&] { node.setVisibility(true); }), kNoInstance);
    EXPECT_EQ(sceneOf(node), instance("A", "") + kShaded + instance("B", kShown) + kShaded);
}

TEST(ModelView, RecordsAChangeOnceAndNothingElse)
{
    ModelView node;
    auto cut = node.getCuttingPlaneHandler();
    // A handler from the node reports its change through notifyObserver, and a repeated report of
    // the same handler must not add a second change.
    cut->notifyObserver(0);
    // release() gives up the pointer's ownership before the second report, so the test does not
    // delete the handler itself.
    cut.release()->notifyObserver(0);
    EXPECT_EQ(node.changes().size(), 1U);

    // This color was made here and not handed out by the node, and notify() refuses it by its
    // type.
    TK_Color bare;
    EXPECT_EQ(thrownBy([&] { node.notify(&bare, 0); }),
              "GVZTypeMismatchException: Bad handler observed - this handler cannot modify the scene.");
}

TEST(ModelView, WritesABalancedSceneFromUnbalancedInstanceChanges)
{
    ModelView node;
    // The change without an id writes nothing here, B starts while A is still open, and no change
    // ends B. The writer has to supply the missing ends, or the XML would not be well formed.
    node.submit(std::make_unique<ModelView::_K3DInstance>());
    node.submit(std::make_unique<ModelView::_K3DInstance>(u"A"));
    node.submit(std::make_unique<ModelView::_K3DInstance>(u"B"));
    EXPECT_EQ(sceneOf(node), instance("A", "") + instance("B", ""));
}

TEST(ModelView, ReplaysAndMergesCopiesOfItsChanges)
{
    // Builds the source text and, with an empty argument, the text expected from a copy: user
    // attributes are the one part that copying leaves behind.
    const auto scene = [](const std::string& userAttributes) {
        return instance("A", kShown + compact(R"(
                   <InstanceTransparency state="off"/><GeometricVariation index="0"/>
                   <AttributeLock type="Visibility"/><AttributeUnlock type="CuttingPlane"/>
                   <Color mask="1"><Channels><Channel type="mirror" name="m"/></Channels>)") +
                                 userAttributes + "</Color>") +
               compact(R"(
                   <CuttingPlane count="1"><Planes><Plane a="1" b="2" c="3" d="4"/></Planes></CuttingPlane>
                   <Camera positionX="1" positionY="2" positionZ="3" targetX="4" targetY="5" targetZ="6" upVectorX="7"
                           upVectorY="8" upVectorZ="9" fieldWidth="10" fieldHeight="11" projectionType="Orthographic"
                           smoothTransition="true"/>
                   <DisplayMode mode="ShadedWithEdges"/>
                   <InstanceAttributes>
                     <Visibility mask="1" value="1"/><TextureMatrix elements="2 0 0 0 0 2 0 0 0 0 2 0 0 0 0 2"/>
                   </InstanceAttributes>)");
    };
    ModelView replayed;
    ModelView merged;
    merged.setResetFlags(1);
    // "own" is still open when the other scene is inserted. It has to be ended first, which gives
    // instance("own", "") ahead of the inserted changes.
    merged.setCurrentInstanceID(u"own");
    {
        // The source is destroyed at the end of this block, before the copies are written, so the
        // copies must not depend on it.
        const ReadModelView source(scene(R"(<UserAttributes a:x="1"/>)"));
        source.node().setResetFlags(4);
        source.node().getModelSceneChanges(replayed);
        merged.insertSceneChanges(source.node());
        // Copying leaves the source as it was, user attributes included.
        EXPECT_EQ(sceneOf(source.node()), scene(R"(<UserAttributes a:x="1"/>)"));
    }
    EXPECT_EQ(sceneOf(replayed), scene(""));
    EXPECT_EQ(sceneOf(merged), instance("own", "") + scene(""));
    // Inserting combines the flags of both nodes: 1 and 4 give 5.
    EXPECT_EQ(merged.resetFlags(), 5U);
    // Neither way of copying leaves an instance open, so an instance change afterwards needs a new
    // current instance.
    EXPECT_EQ(thrownBy([&] { replayed.setVisibility(true); }), kNoInstance);
    EXPECT_EQ(thrownBy([&] { merged.setVisibility(true); }), kNoInstance);

    // Here the node is both source and target, so the walk must stop at the changes that were
    // there when it began. One scene becomes two, and then two become four.
    replayed.getModelSceneChanges(replayed);
    replayed.insertSceneChanges(replayed);
    EXPECT_EQ(sceneOf(replayed), scene("") + scene("") + scene("") + scene(""));
}

TEST(ModelView, ReadsIncompleteAndMisplacedChangesSafely)
{
    // Coordinates missing after a='1' are read as 0. The count written is the number of planes
    // kept: a declared count of 1 keeps the first of two planes, and -1 keeps none.
    const std::string plane = R"(<Plane a="1" b="0" c="0" d="0"/>)";
    const std::string onePlane = R"(<CuttingPlane count="1"><Planes>)" + plane + "</Planes></CuttingPlane>";
    const std::string noPlane = R"(<CuttingPlane count="0"><Planes/></CuttingPlane>)";
    const auto inA = [](const std::string& changes) { return instance("A", changes); };

    // Each pair holds the text read and the text written back. Changes that lack a needed
    // attribute or stand in the wrong place vanish without an error, while an InstanceVisibility
    // without a state counts as "off". A short matrix is filled up from the identity, so ' 2  3'
    // replaces only the first two elements. A channel is dropped if it lacks its type, a color
    // part or, for a bump, its name. Of repeated user attributes the first value stays, so a:x
    // remains 1, and an attribute without a prefix is ignored.
    const std::pair<std::string, std::string> cases[] = {
        {"<Camera positionY='1'/><DisplayMode mode='Wire'/><AttributeLock type='x'/><Plane a='1'/><Channel "
         "type='bump'/>"
         "<GeometricVariation/><Visibility mask='1'/><ModellingMatrix/><UserAttributes a:x='1'/>",
         ""},
        {inA("<InstanceVisibility/>"), inA(R"(<InstanceVisibility state="off"/>)")},
        {inA("") + "<InstanceAttributes>" + kShown + "</InstanceAttributes>" + kShaded,
         inA("") + "<InstanceAttributes>" + kShown + "</InstanceAttributes>" + kShaded},

        {"<CuttingPlane count='2000000000'><Plane a='1'/><Plane b='2'/></CuttingPlane>", onePlane},
        {"<CuttingPlane count='1'><Plane a='1'/><Plane a='2'/></CuttingPlane><Plane a='3'/>", onePlane},
        {"<CuttingPlane count='-1'><Plane a='1'/></CuttingPlane>", noPlane},
        {onePlane + "<UserAttributes a:x='1'/><Channel type='bump'/>", onePlane},
        {"<CuttingPlane count='1'>" + onePlane + "</CuttingPlane>", onePlane},
        {inA("<Color><Visibility mask='1' value='0'/></Color>"), inA(R"(<Visibility mask="1" value="0"/>)")},
        {inA("<Color><Visibility/></Color>"), inA("")},

        {inA("<ModellingMatrix elements=' 2  3'/>"),
         inA(R"(<ModellingMatrix elements="2 3 0 0 0 1 0 0 0 0 1 0 0 0 0 1"/>)")},
        {inA("<Color><Channel type='diffuse' red='1' green='1'/><Channel type='bump' red='1' green='1' blue='1'/>"
             "<Channel name='n'/></Color>"),
         inA(kPlainColor)},
        {inA("<Color><Channel type='diffuse' name='' red='1' green='0.5' blue='0.25'/></Color>"),
         inA(R"(<Color mask="0"><Channels><Channel type="diffuse" red="1" green="0.5" blue="0.25"/></Channels></Color>)")},
        {inA("<Color><UserAttributes plain='0' a:x='1'/><UserAttributes a:x='2' a:y='3'/></Color>"),
         inA(R"(<Color mask="0"><Channels/><UserAttributes a:x="1" a:y="3"/></Color>)")},

        // Masks lose their unused bits, and gain those that announce a further byte.
        {inA("<Visibility mask='-1' value='-1'/><Visibility mask='65536' value='0'/><Visibility mask='128' "
             "value='0'/>"),
         inA(R"(<Visibility mask="67108863" value="-1"/><Visibility mask="65664" value="0"/><Visibility mask="0" value="0"/>)")},
        {inA("<Color mask='-1'/><Color mask='65536'/>"),
         inA(R"(<Color mask="33554431"><Channels/></Color><Color mask="98432"><Channels/></Color>)")},
    };
    // For the masks above, 65536 becomes 65664 in a Visibility, which adds 128, but 98432 in a
    // Color, which adds 128 and 32768. A Visibility mask of 128 alone announces nothing that
    // follows and becomes 0.
    for (const auto& [read, expected] : cases)
        EXPECT_EQ(sceneOf(ReadModelView(read).node()), expected) << read;
}

TEST(ModelView, RefusesChangesThatCannotStand)
{
    EXPECT_EQ(thrownBy([] { ReadModelView("<Color/>").node(); }), kNoInstance);
    // No instance is open here either, yet the error is about the attribute: an empty value is
    // refused before the color around it is recorded.
    EXPECT_EQ(thrownBy([] { ReadModelView("<Color><UserAttributes a:x=''/></Color>").node(); }),
              "GVZInvalidArgumentException: The namespace, attribute and value must all be non null strings");
    // A channel inside an open cutting plane meets a handler of the wrong type. After the plane
    // has ended, the same channel is merely ignored, as the test above shows.
    EXPECT_THROW(ReadModelView("<CuttingPlane><Channel type='bump'/></CuttingPlane>").node(), std::bad_cast);
}

TEST(ModelView, KeepsEveryBitOfItsResetFlags)
{
    // The flags are 32 bits that the node does not interpret; they come as the unsigned number or the signed one.
    const std::pair<std::string, std::uint32_t> cases[] = {
        {"5", 5U},
        {"-1", 0xFFFFFFFFU},
        {"2147483648", 0x80000000U},
        {"4294967295", 0xFFFFFFFFU},
        {"-2147483648", 0x80000000U},
        {" +12 ", 12U},
    };
    // Signed and unsigned spellings of the same bits must agree: "-1" and "4294967295" both give
    // 0xFFFFFFFF. Spaces around the number and a plus sign are accepted.
    for (const auto& [text, flags] : cases) {
        Document document;
        parseXml(documentOfNodes("<ModelViewNode id='m' resetFlags='" + text + "'/>"), document);
        auto& node = dynamic_cast<ModelView&>(*document.getNode(u"m"));
        EXPECT_EQ(node.resetFlags(), flags) << text;

        // Reading the written node again proves that the spelling chosen by the writer keeps the
        // top bit too.
        Document again;
        parseXml(documentOfNodes(written(static_cast<Node&>(node))), again);
        EXPECT_EQ(dynamic_cast<ModelView&>(*again.getNode(u"m")).resetFlags(), flags) << text;
    }
}

TEST(ModelView, DeclaresItsNamespacesInPrefixOrder)
{
    ModelView node(u"", u"m");
    EXPECT_EQ(node.addNamespace(u"b", u"urn:b")->uri(), u"urn:b");
    // "a" is added after "b" but written before it. The second "a" is refused although its URI
    // differs, and the first URI stays.
    node.addNamespace(u"a", u"urn:a");
    EXPECT_EQ(thrownBy([&] { node.addNamespace(u"a", u"urn:other"); }),
              "GVZUnexpectedException: This namespace has already been defined.");
    EXPECT_EQ(written(static_cast<GVZModelScene&>(node)),
              R"(<ModelViewNode xmlns:a="urn:a" xmlns:b="urn:b" id="m"><ModelScene/></ModelViewNode>)");

    // Read, only the declarations that declare a prefix count.
    Document document;
    // The default namespace, the empty prefix and the prefix with an empty URI are all left out;
    // only "b" remains.
    parseXml(documentOfNodes("<ModelViewNode xmlns='urn:default' xmlns:='urn:x' xmlns:c='' xmlns:b='urn:b' id='m'/>"),
             document);
    EXPECT_EQ(written(*document.getNode(u"m")),
              R"(<ModelViewNode xmlns:b="urn:b" id="m"><ModelScene/></ModelViewNode>)");
}

TEST(ModelView, DeclaresThePrefixesThatItsUserAttributesTakeFromTheElementsAroundThem)
{
    // "a" is declared on the root and again within the scene, "e" on the root only, "b" by the node, "c" by an element
    // around user attributes, and "d" by the element that holds them.
    std::string text = documentOfNodes(compact(R"(
        <ModelViewNode xmlns:b="urn:b" id="m"><ModelScene xmlns:a="urn:inner"><InstanceAttributes id="i">
          <Color mask="0" xmlns:c="urn:c"><Channels/><UserAttributes a:x="1" b:y="2" c:z="3"/></Color>
          <Visibility mask="1" value="0"><UserAttributes xmlns:d="urn:d" d:w="4" e:v="5"/></Visibility>
        </InstanceAttributes></ModelScene></ModelViewNode>)"));
    // The root's own declarations go in front of its version attribute, the first place where
    // "version" occurs in the text.
    text.insert(text.find("version"), R"(xmlns:a="urn:a" xmlns:e="urn:e" )");
    // The input has to be sound by itself, otherwise the check of the output would prove nothing.
    ASSERT_TRUE(passesXmllint(text, XmlNamespaces::kChecked));
    Document document;
    parseXml(text, document);

    const std::string output = written(document.documentSerializer());
    // "a" takes the binding nearest to its user attributes, urn:inner, and not the one on the
    // root. "d" is missing from the node because the element that uses it declares it.
    EXPECT_THAT(output, testing::HasSubstr(R"(<ModelViewNode xmlns:a="urn:inner" xmlns:b="urn:b" xmlns:c="urn:c" )"
                                           R"(xmlns:e="urn:e" id="m">)"));
    EXPECT_TRUE(passesXmllint(output, XmlNamespaces::kChecked)) << output;
}

TEST(ModelView, KeepsEachUserAttributeInTheNamespaceThatItWasReadIn)
{
    // "b" is bound by the node and "c" by the first colour, and the second colour binds both to other namespaces.
    const std::string text = documentOfNodes(compact(R"(
        <ModelViewNode xmlns:b="urn:b" id="m"><ModelScene><InstanceAttributes id="i">
          <Color mask="0" xmlns:c="urn:c"><Channels/><UserAttributes b:x="1" c:y="2"/></Color>
          <Color mask="0" xmlns:b="urn:other-b" xmlns:c="urn:other-c"><Channels/><UserAttributes b:x="3" c:y="4" c:z="5"/></Color>
        </InstanceAttributes></ModelScene></ModelViewNode>)"));
    Document document;
    parseXml(text, document);

    const std::string output = written(document.documentSerializer());
    // "c" was bound only on the first color, yet it moves up to the node because the node has no
    // other binding for it.
    EXPECT_THAT(output, testing::HasSubstr(R"(<ModelViewNode xmlns:b="urn:b" xmlns:c="urn:c" id="m">)"));
    EXPECT_THAT(output, testing::HasSubstr(R"(<UserAttributes b:x="1" c:y="2"/>)"));
    // The node's "b" and "c" already mean something else, so these attributes carry their own
    // declarations. Without them b:x would change its namespace on the way through.
    EXPECT_THAT(output, testing::HasSubstr(R"(<UserAttributes b:x="3" c:y="4" c:z="5" xmlns:b="urn:other-b" )"
                                           R"(xmlns:c="urn:other-c"/>)"));
    EXPECT_TRUE(passesXmllint(output, XmlNamespaces::kChecked)) << output;
}

TEST(ModelView, HasNoHandlersOrStreamFormsBeyondItsOwn)
{
    ModelView node;
    // Caught by hand instead of through thrownBy, because the name of the refusing function is
    // checked as well as the message.
    try {
        node.getCameraHandler();
        ADD_FAILURE() << "a camera handler was handed out";
    } catch (const GVZNotImplementedException& refusal) {
        EXPECT_EQ(GVZString(refusal.message()), u"Handler not available in this builder");
        EXPECT_STREQ(refusal.function(), "GVZToolkit::GVZAttributeHandlerBuilder::getCameraHandler");
    }

    // A change made for the scene offers the stream calls of a handler but refuses both
    // directions.
    ModelView::_K3DDisplayMode change(ModelView::kEdges);
    std::stringstream stream;
    EXPECT_EQ(thrownBy([&] { change.read(stream); }),
              "GVZUnexpectedException: This handler cannot be materialized into the scene graph");
    EXPECT_EQ(thrownBy([&] { change.write(stream); }),
              "GVZUnexpectedException: This handler cannot be serialized from the scene graph");
}

} // namespace
} // namespace PresentationTests
