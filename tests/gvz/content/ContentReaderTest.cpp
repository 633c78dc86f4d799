/*
 * Checks which callbacks the two XML readers make and in what order, by overriding them to append
 * short tokens to one string. A document goes through parseXml into a recording reader, each
 * provide method notes the item it gets and returns what should go on, and the test compares the
 * collected text. Setting one recorder as the filter of another shows what the filter sees first
 * and what then reaches the outer reader. The readers take several documents in a row, so the
 * expected texts also tell which settings and state outlast a document.
 */
#include "gvz/content/ContentFixtures.h"

namespace ContentTest {
namespace {

struct RecordingReader : GVZContentReader
{
    template <class Item>
    std::unique_ptr<Item> note(std::unique_ptr<Item> item, const GVZPropertyContainer* within = nullptr)
    {
        // An item with an owner is written as id<owner, so k<o is the object k inside o.
        events += (item->id() + (within ? u"<" + within->id() : GVZString())).toUTF8() + " ";
        return item;
    }

    const char* provideVersion(const char* version) override
    {
        events += std::string("v") + version + " ";
        // A changed version makes it visible whether the outer reader gets the filter's answer or
        // the document's text.
        return "replaced";
    }
    std::unique_ptr<GVZClass> provideClass(std::unique_ptr<GVZClass> item, const tUnresolvedList&) override
    {
        return note(std::move(item));
    }
    std::unique_ptr<GVZObject> provideObject(std::unique_ptr<GVZObject> item, const tUnresolvedList&) override
    {
        return note(std::move(item));
    }
    std::unique_ptr<GVZPropertySet> provideSharedProperty(std::unique_ptr<GVZPropertySet> set,
                                                          const tUnresolvedList&) override
    {
        // The returned pointer is discarded, so the set is destroyed here, and the null below
        // tells the caller that nothing is to be passed on.
        note(std::move(set));
        return nullptr;
    }
    std::unique_ptr<GVZObject> provideChildObject(std::unique_ptr<GVZObject> child, GVZObject* parent,
                                                  const tUnresolvedList&) override
    {
        return note(std::move(child), parent);
    }
    std::unique_ptr<GVZPropertySet> providePropertySet(std::unique_ptr<GVZPropertySet> set, GVZPropertyContainer& owner,
                                                       const tUnresolvedList&) override
    {
        return note(std::move(set), &owner);
    }
    void resolveObjects(const char* name) override { events += std::string("/") + name + " "; }
    void resolvePropertySets(const char*) override { events += "."; }

    std::string read(const std::string& document)
    {
        // Starts each document afresh, also after one that threw midway and left tokens behind.
        events.clear();
        parseXml(document, *this);
        return events;
    }

    std::string events;
};

const std::string kDocument = "<gvz:Content gvz:version='2'><SharedProperties><Properties id='s'/></SharedProperties>"
                              "<Classes><Class id='c'>" +
                              property("a", "1") +
                              "</Class></Classes><Objects><gvz:Object id='o'><Object id='k'/></gvz:Object></Objects>"
                              "</gvz:Content>";
// The inner object k is reported before o, which ends after it. The property a leaves no token,
// because no recorded callback takes it.
const std::string kEverything = "v2 s c k<o o /Objects .";

TEST(ContentReader, ProvidesInnerItemsBeforeOuterOnes)
{
    EXPECT_EQ(RecordingReader().read("<Content><Classes><Class id='c'><Properties id='p'><Properties id='q'/>"
                                     "</Properties></Class></Classes></Content>"),
              "q<p p<c c .");
}

TEST(ContentReader, FlagsAndFilterHoldForOneDocument)
{
    RecordingReader reader;
    RecordingReader filter;
    reader.setFilter(&filter);
    reader.setProviderFlags(GVZContentReader::kProvideVersion | GVZContentReader::kProvideSharedProperties |
                            GVZContentReader::kProvideObjects);

    // The filter answers first: its version replaces 2, and the class c is missing from both
    // records because its flag is not set.
    EXPECT_EQ(reader.read(kDocument), "vreplaced k<o o /Objects .") << "the filter keeps the shared set back";
    // The second read gets everything again, so both flags and filter were dropped after the first
    // document.
    EXPECT_EQ(reader.read(kDocument), kEverything);
    // Reading clears the outer reader's events but not the filter's, so this is still the record
    // of the first document. The resolve calls do not reach the filter.
    EXPECT_EQ(filter.events, "v2 s k<o o ");
}

TEST(ContentReader, RefusesMisplacedElementsAndThenReadsTheNextDocument)
{
    const std::string noOwner =
        "GVZUnexpectedException: The property container stack should have owner container for the current property "
        "set.";
    // In the second case the unknown list keeps the class from being opened, so its set finds no
    // owner; a root in lower case has the same effect. The last case puts the misplaced feature,
    // which throws under Content, below a root whose prefix is not accepted: there it is passed
    // over and nothing is thrown.
    const std::pair<std::string, std::string> cases[] = {
        {"<Content><Classes><Feature/></Classes></Content>",
         "GVZUnexpectedException: The PropertyContainer stack and UnresolvedList stack should not be empty."},
        {"<Content><Other><Class><Properties/></Class></Other></Content>", noOwner},
        {"<content><Classes><Class><Properties/></Class></Classes></content>", noOwner},
        {"<Content><Objects><Object><Properties><Object/></Properties></Object></Objects></Content>",
         "GVZUnexpectedException: The container at the top of the stack should be a GVZObject."},
        {"<GVZ:Content><Classes><Feature><Property name='a'/></Feature></Classes></GVZ:Content>", "nothing"},
    };
    for (const auto& [document, failure] : cases) {
        RecordingReader reader;
        EXPECT_EQ(thrownBy([&] { reader.read(document); }), failure) << document;
        // A throw in mid-document must not leave containers on the reader's stacks, or this read
        // would start with them.
        EXPECT_EQ(reader.read(kDocument), kEverything) << document;
    }
}

struct RecordingResourceReader : GVZContentResourceReader
{
    const char* provideVersion(const char* version) override
    {
        events += std::string("v") + version + " ";
        return version;
    }
    std::unique_ptr<GVZInstance> provideInstance(std::unique_ptr<GVZInstance> item, const GVZString& renderableRef,
                                                 const GVZString& resourceID) override
    {
        // Logged as id:renderable@resource. An instance without a renderableRef leaves the middle
        // empty, as in j:@r1.
        events += (item->id() + u":" + renderableRef + u"@" + resourceID).toUTF8() + " ";
        return item;
    }
    // No space follows, so the next document's version joins the dot, as in .v1.
    void resolveInstances(const char*) override { events += "."; }

    std::string events;
};

TEST(ContentResourceReader, NeedsAnObjectIdForEachDocumentAndKeepsItsFilter)
{
    const auto document = [](const std::string& root) {
        return "<" + root + " version='1'><Instances>" + instance("i", "o") +
               "<Other/><Instance id='j'/></Instances></" + root + ">";
    };
    RecordingResourceReader reader;
    RecordingResourceReader filter;
    reader.setFilter(&filter);

    // The outer reader hands the ID on to its filter at once.
    reader.setObjectID(u"r1");
    EXPECT_EQ(filter.objectID(), u"r1");
    // Under a foreign root no version is reported, but the instances are still provided, and the
    // document uses up the ID r1.
    parseXml(document("Foreign"), reader);
    EXPECT_EQ(thrownBy([&] { parseXml(document("gvz:SectionContent"), reader); }),
              "GVZUnexpectedException: The object ID of the resource needs to be set on the reader before using it.");
    reader.setObjectID(u"r2");
    parseXml(document("ContentResource"), reader);

    // The first v1 comes from the refused document: its version was passed on before the missing
    // ID was noticed. The filter's record goes on to the last document, so here the filter is not
    // dropped.
    EXPECT_EQ(reader.events, "i:o@r1 j:@r1 .v1 v1 i:o@r2 j:@r2 .");
    EXPECT_EQ(filter.events, "i:o@r1 j:@r1 v1 v1 i:o@r2 j:@r2 ");
}

} // namespace
} // namespace ContentTest
