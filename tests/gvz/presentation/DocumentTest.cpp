/*
 * Parses presentation documents and compares what they hold and what they write back. Most texts
 * are put together by small helpers that wrap nodes, views and presentations in their outer
 * elements, and one large text holds every kind of element for the round trip. The document builds
 * on a reader that can pass each finished item through a filter, so the last tests also look at
 * the order of those calls, at what a filter may change, and at the depth limit. Failures matter
 * throughout: a document must stay usable after a parse that threw.
 */
#include "Presentations.h"
#include "support/Allocations.h"

namespace PresentationTests {
namespace {

std::string documentWithEveryElement()
{
    // The text is already in the form that the document writes, because the tests compare it
    // character by character: attributes stand in the order of the output and defaults are left
    // out. The field width is single-precision 0.1 to nine significant digits, and a label
    // contains an escaped ampersand, so number formatting and escaping are covered too.
    return documentOf(compact(R"(
        <Presentation id="p" label="Parts &amp; more"><Views>
          <View id="v" label="Tree" setId="set" useDefaultPropertyIfMissing="false" hidden="true">
            <PropertyReferences>
              <PropertyReference id="r1" setId="set" name="Mass" category="Physical" label="Weight"/>
              <PropertyReference id="r2" schemaId="schema" name="Cost"/>
            </PropertyReferences>
            <Nodes>
              <Node id="top" label="Top" exclusivity="true" defaultIconURI="d" activeIconURI="a" expandedIconURI="e">
                <Nodes>
                  <ReferenceNode contentElementRefs="bolt" resourceURI="resource=1" uri="u" id="ref" hidden="true">
                    <Nodes><Node id="leaf"/></Nodes>
                    <PropertyReferenceURIs>
                      <PropertyReferenceURI propertyReferenceID="r1" uri="mass.html"/>
                    </PropertyReferenceURIs>
                  </ReferenceNode>
                  <ModelViewNode xmlns:a="urn:a" xmlns:b="urn:b" resetFlags="5" uri="m" id="model">
                    <Nodes><Node id="part"/></Nodes>
                    <PropertyReferenceURIs>
                      <PropertyReferenceURI propertyReferenceID="r2" uri="cost.html"/>
                    </PropertyReferenceURIs>
                    <ModelScene>
                      <Camera positionX="1" positionY="2" positionZ="3" targetX="4" targetY="5" targetZ="6"
                              upVectorX="7" upVectorY="8" upVectorZ="9" fieldWidth="0.100000001" fieldHeight="-11"
                              projectionType="Perspective" smoothTransition="true"/>
                      <DisplayMode mode="Edges"/>
                      <InstanceAttributes id="i1">
                        <InstanceVisibility state="on"/>
                        <InstanceTransparency state="off"/>
                        <GeometricVariation index="2"/>
                        <AttributeLock type="Color"/>
                        <AttributeUnlock type="TextureMatrix"/>
                        <Color mask="7" gloss="0.5" index="1.5">
                          <Channels>
                            <Channel type="diffuse" red="1" green="0.5" blue="0.25"/>
                            <Channel type="emission" name="glow"/>
                            <Channel type="bump" name="dents"/>
                          </Channels>
                          <UserAttributes a:x="1" b:y="2"/>
                        </Color>
                        <ModellingMatrix elements="1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16"/>
                        <TextureMatrix elements="16 15 14 13 12 11 10 9 8 7 6 5 4 3 2 1"/>
                        <Visibility mask="3" value="1"/>
                      </InstanceAttributes>
                      <CuttingPlane count="2">
                        <Planes><Plane a="1" b="2" c="3" d="4"/><Plane a="5" b="6" c="7" d="8"/></Planes>
                      </CuttingPlane>
                    </ModelScene>
                  </ModelViewNode>
                </Nodes>
              </Node>
            </Nodes>
          </View>
          <View id="empty"/>
        </Views></Presentation>
        <Presentation id="q"/>)"));
}

TEST(PresentationDocument, IsWrittenAsItWasRead)
{
    const std::string text = documentWithEveryElement();
    Document document;
    parseXml(text, document);

    EXPECT_EQ(outline(document.getPresentations()), "p=Parts & more q");
    // The document lists children before their parent, so the outermost node comes last.
    EXPECT_EQ(outline(document.getNodes()), "leaf ref part model top=Top");
    const View& view = *document.getView(u"v");
    EXPECT_EQ(outline(view.parent()->getViews()), "v=Tree empty");
    EXPECT_EQ(outline(document.getNode(u"top")->getChildNodes()), "ref model");
    const auto& reference = dynamic_cast<const ReferenceNode&>(*document.getNode(u"ref"));
    EXPECT_EQ(reference.contentElementRefs(), u"bolt");
    // The node was read with the id r1 only; the lookup by object has to match it through the id
    // of the view's first reference.
    EXPECT_EQ(reference.getPropertyReferenceURI(*view.getPropertyReferences()->get()), u"mass.html");
    // Views and nodes are looked up separately, so the id of a view finds no node.
    EXPECT_EQ(document.getNode(u"v"), nullptr);

    const std::string output = written(document.documentSerializer());
    EXPECT_EQ(output, text);
    EXPECT_TRUE(passesXmllint(output, XmlNamespaces::kChecked));
    // When only the descriptor is asked for, a presentation document adds nothing.
    EXPECT_EQ(writtenXml(document.documentSerializer(), Serialize::kDescriptor), "");
}

TEST(PresentationDocument, IsReadAgainAfterRunningOutOfMemory)
{
    const std::string text = documentWithEveryElement();
    Document document;
    // Each round grants one allocation more before one fails, which moves the failure through the
    // whole parse, step by step. The loop ends with the first parse that gets by with what it is
    // granted.
    for (std::size_t granted = 0; failsAllocation(granted, [&] { parseXml(text, document); }); ++granted) {
        // The same document is used again straight after the failure, so anything half built that
        // it kept would show in the text or in the node list.
        parseXml(text, document);
        ASSERT_EQ(written(document.documentSerializer()), text) << granted;
        ASSERT_EQ(outline(document.getNodes()), "leaf ref part model top=Top") << granted;
        // Clears the document, so the next round does not begin with the presentations of this
        // one.
        document.discardPresentationsRead();
    }
}

TEST(PresentationDocument, NormalisesWhatItReads)
{
    // With a set id the missing flag becomes true, with a schema id false, and with neither it is
    // not written at all. A view given both ids keeps the schema id, whereas a property reference
    // keeps the set id. Only the exact word true hides an item, so 1 and TRUE do not. Prefixed
    // attributes and elements are ignored, and a property reference is found even inside an
    // unknown element.
    const std::pair<std::string, std::string> views[] = {
        {R"(<View id="v" setId="s"/>)", R"(<View id="v" setId="s" useDefaultPropertyIfMissing="true"/>)"},
        {R"(<View id="v" schemaId="x" setId="s"/>)",
         R"(<View id="v" schemaId="x" useDefaultPropertyIfMissing="false"/>)"},
        {R"(<View id="v" hidden="1" gvz:label="x" useDefaultPropertyIfMissing="true"/>)", R"(<View id="v"/>)"},
        {R"(<View id="v"><x><PropertyReference id="r" schemaId="x" setId="s" name="n"/></x></View>)",
         R"(<View id="v"><PropertyReferences><PropertyReference id="r" setId="s" name="n"/></PropertyReferences></View>)"},
        {viewOfNodes(R"(<Node id="a" hidden="TRUE"><gvz:Node id="b"/><View id="w"/></Node>)"),
         viewOfNodes(R"(<Node id="a"/>)")},
        // A reference outside a view does not go to the view before it.
        {R"(<View id="v"/><Other><PropertyReference id="r" name="n"/></Other>)", R"(<View id="v"/>)"},
    };
    for (const auto& [read, expected] : views) {
        Document document;
        parseXml(documentOf(presentationOf(read)), document);
        EXPECT_EQ(written(document.documentSerializer()), documentOf(presentationOf(expected))) << read;
    }
}

TEST(PresentationDocument, RefusesElementsThatLackWhatTheyNeed)
{
    // An id that is present but empty is refused here, while a missing one is generated. The two
    // property references with an empty set or schema id lack a name as well, yet the messages
    // show that those ids are checked before the name.
    const std::pair<std::string, std::string> cases[] = {
        {documentOf(R"(<Presentation id=""/>)"), "A null id cannot be assigned to a content presentation"},
        {documentOf(presentationOf(R"(<View id=""/>)")), "A null id cannot be assigned to a content presentation view"},
        {documentOf(presentationOf(R"(<View setId=""/>)")), "Property Set ID cannot be NULL"},
        {documentOf(presentationOf(R"(<View schemaId=""/>)")), "Property Schema ID cannot be NULL"},
        {documentOfNodes(R"(<Node id=""/>)"), "A null id cannot be assigned to a content presentation node"},
        {documentOfNodes("<PropertyReference/>"), "A non-null property name must be provided"},
        {documentOfNodes(R"(<PropertyReference setId=""/>)"), "A non-null property set id must be provided"},
        {documentOfNodes(R"(<PropertyReference schemaId=""/>)"), "A non-null property schema id must be provided"},
        {documentOfNodes(R"(<ReferenceNode><PropertyReferenceURI propertyReferenceID="r" uri=""/></ReferenceNode>)"),
         "URI cannot be a null string"},
    };
    // One document takes all the failing texts in turn and then a good one.
    Document document;
    for (const auto& [text, message] : cases)
        EXPECT_EQ(thrownBy([&] { parseXml(text, document); }), "GVZInvalidArgumentException: " + message);

    parseXml(documentOfNodes(R"(<Node id="a"/>)"), document);
    EXPECT_EQ(outline(document.getNodes()), "a") << "a failed text leaves nothing for the next to trip over";
}

TEST(PresentationDocument, KeepsTheIdsThatItGenerates)
{
    Document document;
    // For a property reference an empty id counts as missing and is replaced, unlike for the other
    // elements.
    parseXml(documentOf(R"(<Presentation><Views><View><PropertyReference id="" name="n"/><Node/><Node/></View></Views>
                           </Presentation>)"),
             document);
    const std::string first = written(document.documentSerializer());
    EXPECT_EQ(written(document.documentSerializer()), first);
    // Five ids are expected: one each for the presentation, the view and the property reference,
    // and two for the nodes. The leading space keeps attributes that merely end in id from being
    // counted.
    const std::regex id(R"( id="[-0-9a-fA-F]{36}")");
    EXPECT_EQ(std::distance(std::sregex_iterator(first.begin(), first.end(), id), std::sregex_iterator()), 5);
}

TEST(PresentationDocument, AReferenceNodeReadAgainKeepsTheURIThatEachReferenceHad)
{
    GVZPropertyReference shadowing(u"r");
    GVZPropertyReference other(u"s");
    ReferenceNode node(u"", u"n");
    // For r there are two entries, one under the object and one under its id, and the object's
    // entry wins. For s there is only the one under the id, which the object other finds too.
    node.setPropertyReferenceURI(shadowing, u"by object");
    node.setPropertyReferenceURI(u"r", u"by id");
    node.setPropertyReferenceURI(u"s", u"only by id");
    ASSERT_EQ(node.getPropertyReferenceURI(shadowing), u"by object");

    Document document;
    parseXml(documentOfNodes(written(node)), document);
    const auto& read = dynamic_cast<const ReferenceNode&>(*document.getNode(u"n"));
    // The node that was read has never seen this object and can find the URI only through the id.
    // The written text must therefore give r the URI that won before, not the one hidden behind
    // it.
    EXPECT_EQ(read.getPropertyReferenceURI(shadowing), u"by object");
    EXPECT_EQ(read.getPropertyReferenceURI(other), u"only by id");
}

TEST(PresentationDocument, ANodeWritesItsShareOfAnOpenElementAndItsChildrenWhole)
{
    const std::string children = R"(<Nodes><Node id="a"/><ReferenceNode id="b"/></Nodes>)";
    // The node is written as the base part of an element that is already open: it adds its
    // attributes and content but no tag of its own, while its children appear with their full
    // tags. A model view node adds a scene element even if none was read.
    const std::pair<std::string, const char*> cases[] = {
        {"Node", ""},
        {"ReferenceNode", ""},
        {"ModelViewNode", "<ModelScene/>"},
    };
    for (const auto& [name, more] : cases) {
        Document document;
        parseXml(documentOfNodes("<" + name + " id='n'>" + children + "</" + name + ">"), document);
        EXPECT_EQ(writtenAsBase(*document.getNode(u"n"), Serialize::kContentPresentation),
                  R"(<Derived id="n">)" + children + more + "</Derived>");
    }
}

TEST(PresentationDocument, IndexesOnlyWhatIsInItsTrees)
{
    const std::string branch = R"(<Node id="a"><Nodes><Node id="child"/></Nodes></Node>)";
    const std::string other = R"(<Node id="a" label="new"/>)";
    // The field nodes is the expected outline of all nodes, and labelOfA tells which of several
    // namesakes the lookup by id finds.
    const struct
    {
        std::string text, nodes;
        const char16_t* labelOfA;
    } cases[] = {
        {documentOfNodes(branch + other), "a=new", u"new"},
        {documentOf(presentationOf(viewOfNodes(branch) + viewOfNodes(other))), "a=new", u"new"},
        {documentOf(presentationOf(viewOfNodes(branch, "gone")) + presentationOf(viewOfNodes(other))), "a=new", u"new"},
        // Namesakes under different parents both stay, and the earlier one is found again when the later one goes.
        {documentOfNodes(other + "<Node id='b'>" + branch + "</Node>"), "a=new child a b", u""},
        {documentOfNodes(other + "<Node id='b'>" + branch + "</Node><Node id='b'/>"), "a=new b", u"new"},
        // Outside a view, a plain node is ignored and a reference node is built only to be dropped.
        {documentOf(presentationOf("<Other>" + branch + "<Node><ReferenceNode id='r'>" + branch +
                                   "</ReferenceNode></Node></Other>" + viewOfNodes(other))),
         "a=new", u"new"},
    };
    for (const auto& [text, nodes, labelOfA] : cases) {
        SCOPED_TRACE(text);
        Document document;
        parseXml(text, document);
        EXPECT_EQ(outline(document.getNodes()), nodes);
        EXPECT_EQ(document.getNode(u"a")->label(), labelOfA);
        // The lookup has to agree with the outline: child is found in those cases whose outline
        // lists it, and in no others.
        EXPECT_EQ(document.getNode(u"child") != nullptr, nodes.find("child") != std::string::npos);
        EXPECT_EQ(document.getView(u"gone"), nullptr);
        EXPECT_EQ(document.getView(u"v"), document.getPresentations()->get()->getViews()->get());
    }
}

/// Notes what it is shown, relabels plain nodes, and withholds reference nodes on request.
struct Filter : GVZContentPresentationReader
{
    using GVZContentPresentationReader::GVZContentPresentationReader;

    template <class Item>
    Item noted(const char* kind, Item item)
    {
        // Reads the id while the item is still here and then passes the item on. The text in seen
        // thus records the order in which the reader makes its calls.
        seen += kind + item->id().toUTF8();
        return item;
    }
    double provideVersion(double provided) override { return version = provided; }
    std::unique_ptr<Presentation> providePresentation(std::unique_ptr<Presentation> presentation) override
    {
        return noted(" presentation:", std::move(presentation));
    }
    std::unique_ptr<View> provideView(std::unique_ptr<View> view) override { return noted(" view:", std::move(view)); }
    std::unique_ptr<GVZPropertyReference> providePropertyReference(std::unique_ptr<GVZPropertyReference> item) override
    {
        return noted(" property:", std::move(item));
    }
    std::unique_ptr<Node> provideNode(std::unique_ptr<Node> node) override
    {
        // The replacement keeps the id, so lookups still find it, but gets another label as proof
        // that the filter's result is used.
        return noted(" node:", std::make_unique<Node>(u"filtered", node->id()));
    }
    std::unique_ptr<ReferenceNode> provideReferenceNode(std::unique_ptr<ReferenceNode> node) override
    {
        // A withheld node is not noted, and the null pointer goes on to whoever asked for it.
        return withholds ? nullptr : noted(" reference:", std::move(node));
    }
    std::unique_ptr<ModelView> provideSceneNode(std::unique_ptr<ModelView> node) override
    {
        return noted(" scene:", std::move(node));
    }

    std::string seen;
    // Stays at -1 as long as no version is offered, which sets that case apart from the 0 of a
    // document without one.
    double version = -1;
    bool withholds = false;
};

// The inner nodes stand directly in the reference node, without a Nodes element around them.
const std::string kOneOfEach = documentOfNodes(
    R"(<PropertyReference id="x" name="n"/><ReferenceNode id="r"><Node id="n"/><ModelViewNode id="m"/></ReferenceNode>)");

TEST(PresentationReader, ReceivesWhatItsFilterMakesOfEachItem)
{
    Filter filter;
    Document document;
    // The document gets a plain pointer, so the filter is declared first and outlives it.
    document.setFilter(&filter);
    parseXml(kOneOfEach, document);
    // Items arrive from the inside out: the children before their reference node, then the view,
    // and the presentation last.
    EXPECT_EQ(filter.seen, " property:x node:n scene:m reference:r view:v presentation:p");
    EXPECT_EQ(filter.version, 1.0);
    EXPECT_EQ(outline(document.getNode(u"r")->getChildNodes()), "n=filtered m");

    parseXml("<ContentPresentation/>", document);
    EXPECT_EQ(filter.version, 0.0);

    filter.withholds = true;
    // The document does not accept null in place of a node and gives up the whole text. The
    // outline after it is still that of the first text, which neither the empty document nor this
    // failure has disturbed.
    EXPECT_EQ(thrownBy([&] { parseXml(kOneOfEach, document); }),
              "GVZInvalidArgumentException: A non-null node must be provided");
    EXPECT_EQ(outline(document.getNodes()), "n=filtered m r");
}

TEST(PresentationReader, SkipsElementsWhoseFlagIsClear)
{
    // The flags for property references, reference nodes, scene nodes and the version are clear.
    Filter reader(Filter::kProvidePresentations | Filter::kProvideViews | Filter::kProvideNodes);
    parseXml(kOneOfEach, reader);
    // Skipping the reference node does not skip its content: the plain node inside it is still
    // provided.
    EXPECT_EQ(reader.seen, " node:n view:v presentation:p");
    EXPECT_EQ(reader.version, -1.0);
}

TEST(PresentationReader, LimitsTheNestingOfNodes)
{
    // Builds the given number of model view nodes, each directly inside the one before.
    const auto nested = [](std::size_t depth) {
        std::string starts, ends;
        for (std::size_t i = 0; i < depth; ++i) {
            starts += "<ModelViewNode>";
            ends += "</ModelViewNode>";
        }
        return documentOfNodes(starts + ends);
    };
    Document document;
    // One node more than the limit is refused, and the same document then takes a text that just
    // reaches it.
    EXPECT_EQ(thrownBy([&] { parseXml(nested(Document::kMaxNodeDepth + 1), document); }),
              "GVZOverflowException: The presentation nodes are nested too deeply");

    Document again;
    parseXml(nested(Document::kMaxNodeDepth), document);
    // The written text puts a Nodes element between every two levels, so its elements nest deeper
    // than those read before. That it is accepted shows that the limit counts nodes, not elements.
    parseXml(written(document.documentSerializer()), again);
    EXPECT_EQ(toVector(again.getNodes()).size(), Document::kMaxNodeDepth);
}

} // namespace
} // namespace PresentationTests
