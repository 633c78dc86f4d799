/*
 * Drives application sections through their messages over packages built in memory: delivery of
 * descriptors, announcements of resources, deletion of a section in the middle of a message,
 * merging of object definitions and refusals of the wrong kind. The parameterised tests run both
 * with and without the manifest, because the two roads announce differently. Their order is to add
 * the sections, announce the document and then deliver the descriptors, with listeners set up
 * before the messages they are to hear. Other tests offer a stream straight to a section, past the
 * document, so that its content alone can mark it as a descriptor.
 */
#include "OpenPackage.h"
#include "gvz/package/ObjectDefinition.h"
#include "support/Expectations.h"
#include "support/Listener.h"

namespace GVZApplicationFramework {
namespace {

using namespace TestSupport;
using testing::ElementsAre;
using testing::HasSubstr;

constexpr char kGlobalType[] = "com.brenmoor.gvz.eVarnGlobal";

// The strings are pasted in unescaped, and the last one lands inside the tag, so a test can add an
// attribute or repeat one to make the XML ill-formed.
std::string resource(const std::string& role, const std::string& href, const std::string& more = "")
{
    return R"(<Resource role=")" + role + R"(" mime="text/xml" href=")" + href + "\" " + more + "/>";
}

std::string page(const std::string& resources)
{
    return R"(<eVarn:Page xmlns:eVarn="GVZ-eVarn:1.2" name="Read"><Resources>)" + resources +
           "</Resources></eVarn:Page>";
}

// The prefix also goes into the namespace, so "eCommon" gives the root eCommon:Global in the
// namespace GVZ-eCommon:1.2.
std::string global(const std::string& resources, const std::string& prefix = "eVarn")
{
    return "<" + prefix + ":Global xmlns:" + prefix + "=\"GVZ-" + prefix + R"(:1.2" name="Read"><Resources>)" +
           resources + "</Resources></" + prefix + ":Global>";
}

// The section is called "s", so a test has to add its sheet under that name. The builder is
// returned so that a caller can chain further sections to it.
PackageBuilder oneSheet(std::string descriptor)
{
    PackageBuilder builder;
    builder.section({.name = "s", .descriptor = std::move(descriptor)});
    return builder;
}

/// Offers the stream "x" with these bytes, if any, straight to the section.
template <class Message, class Section>
bool offerStream(Section& section, std::optional<std::string> bytes)
{
    // The lambda captures nothing and gets the bytes through its context pointer instead. An empty
    // optional yields a null stream, which is not the same case as a stream of no bytes.
    const auto provider = [](void* context, const GVZString&) {
        const auto& content = *static_cast<std::optional<std::string>*>(context);
        return content ? streamOver(*content) : nullptr;
    };
    Message message(section.getToolkitSection(), u"x", provider, &bytes);
    // The cast is to a reference, so a response of another type throws std::bad_cast and fails the
    // test instead of passing for "not found".
    return dynamic_cast<typename Message::Response&>(*section.handle(message)).getResourceFound();
}

/// The parameter tells whether the package is read with its manifest.
class SectionRoadTest : public testing::TestWithParam<bool>
{};

// Bool yields false and true, so each TEST_P below runs once without the manifest and once with
// it.
INSTANTIATE_TEST_SUITE_P(Manifest, SectionRoadTest, testing::Bool());

TEST_P(SectionRoadTest, TwoSheetsAndAGlobalSectionBecomeReady)
{
    OpenPackage package(
        PackageBuilder()
            .section({.type = kGlobalType, .name = "g", .descriptor = global(resource("metadata", "g/m"))})
            .section({.name = "one", .descriptor = page(resource("note", "one/b") + resource("note", "one/a"))})
            .section({.name = "two", .descriptor = page(resource("note", "two/a"))}),
        GetParam());
    auto& shared = package.addGlobal(u"g");
    auto& one = package.addSheet(u"one");
    auto& two = package.addSheet(u"two");

    // The listeners all write into this one vector, so it keeps the order across message types and
    // not just within each. They all sit on the first sheet; what the other two sections hear is
    // not recorded.
    std::vector<std::string> heard;
    Listener<GVZAppDocumentReadyMessage> opened(one, [&](auto&) { heard.push_back("document"); });
    Listener<GVZAppManifestAvailableMessage> listed(one, [&](auto&) { heard.push_back("manifest"); });
    Listener<GVZAppEVarnGlobalSectionReadyMessage> served(one, [&](auto&) { heard.push_back("global"); });
    Listener<GVZAppEVarnSectionDescriptorAvailableMessage> reading(one, [&](auto&) { heard.push_back("reading"); });
    Listener<GVZAppEVarnResourceReadyMessage> arrived(
        one, [&](auto& message) { heard.push_back(message.resource->href().toUTF8()); });
    Listener<GVZAppEVarnSectionReadyMessage> ready(one, [&](auto&) { heard.push_back("ready"); });

    package.document->announce(package.manifest);
    EXPECT_TRUE(package.deliver(shared));
    EXPECT_TRUE(package.deliver(one));
    EXPECT_TRUE(package.deliver(two));

    // With the manifest, the descriptor is itself announced as a resource and each note is heard
    // once. Without it there is no manifest message, the descriptor is not among the resources,
    // and the readiness of the global section and of the sheet is heard twice. On both roads one/a
    // comes before one/b, although the descriptor lists them the other way round.
    if (GetParam()) {
        EXPECT_THAT(heard, ElementsAre("document", "manifest", "global", "reading", "one/descriptor.xml", "one/a",
                                       "one/b", "ready"));
    } else {
        // The last resource to arrive sets off an announcement of them all.
        EXPECT_THAT(heard, ElementsAre("document", "global", "global", "reading", "one/a", "one/b", "one/a", "one/b",
                                       "ready", "ready"));
    }
    // The title comes from the name attribute of the descriptor's root, so this shows that all
    // three descriptors were read.
    for (const GVZAppSection* section : package.document->sections())
        EXPECT_EQ(section->getToolkitSection()->title(), u"Read");
    // The test never calls associateGlobalSection, so this link has to come about while the
    // sections are added and their messages pass.
    EXPECT_EQ(two.getGlobalSection(), &shared);
}

// The repeated title makes the XML ill-formed at the second of three resources. A count of three
// shows that s/a, read before the fault, is not held twice, and that s/c, which follows it, is
// still reached. Of the two titles the first one stands.
TEST_P(SectionRoadTest, ADescriptorThatRepeatsAnAttributeIsReadAgainInFull)
{
    OpenPackage package(oneSheet(page(resource("note", "s/a") + resource("note", "s/b", R"(title="1st" title="2nd")") +
                                      resource("note", "s/c"))),
                        GetParam());
    auto& sheet = package.addSheet(u"s");
    package.document->announce(package.manifest);
    EXPECT_TRUE(package.deliver(sheet));

    const GVZSection& section = *sheet.getToolkitSection();
    EXPECT_EQ(toVector(section.findResourcesByRole(u"note")).size(), 3U);
    EXPECT_EQ(section.findResourceByHREF(u"s/b")->title(), u"1st");
}

TEST_P(SectionRoadTest, ADescriptorThatListsItselfIsAnnouncedAsTheSectionThenHoldsIt)
{
    OpenPackage package(oneSheet(page(resource("descriptor", "s/descriptor.xml", R"(title="Itself")"))), GetParam());
    auto& sheet = package.addSheet(u"s");
    // A set, because the number of announcements does not matter here, only that none of them
    // carries a title other than the one in the descriptor's own entry.
    std::set<GVZString> titles;
    Listener<GVZAppResourceReadyMessage> arrived(sheet, [&](auto& ready) { titles.insert(ready.resource->title()); });

    package.document->announce(package.manifest);
    EXPECT_TRUE(package.deliver(sheet));
    EXPECT_THAT(titles, ElementsAre(u"Itself"));
}

TEST_P(SectionRoadTest, ADamagedDescriptorFailsItsOwnSheetOnly)
{
    OpenPackage package(
        oneSheet(page("<Resource>")).section({.name = "t", .descriptor = page(resource("note", "t/a"))}), GetParam());
    auto& damaged = package.addSheet(u"s");
    auto& sound = package.addSheet(u"t");
    package.document->announce(package.manifest);

    // The inner Resource tag is never closed, so the parser stops at the closing Resources tag.
    // Its exception passes through deliver to the caller.
    EXPECT_THAT(thrownBy([&] { package.deliver(damaged); }), HasSubstr("mismatched tag"));
    EXPECT_TRUE(package.deliver(sound));
    // A descriptor that the manifest names has had its turn; another stream may yet be the right one.
    EXPECT_EQ(thrownBy([&] { package.deliver(damaged); }) == "nothing", GetParam());
}

// With no resource whose arrival could complete the section, readiness has to follow from the
// descriptor alone. The exact counts matter because, without a manifest, a sheet that has
// resources is heard to be ready twice in the first test.
TEST_P(SectionRoadTest, ASectionWhoseDescriptorListsNoResourcesBecomesReadyOnce)
{
    OpenPackage package(PackageBuilder()
                            .section({.type = kGlobalType, .name = "g", .descriptor = global("")})
                            .section({.name = "s", .descriptor = page("")}),
                        GetParam());
    auto& shared = package.addGlobal(u"g");
    auto& sheet = package.addSheet(u"s");
    int globalReady = 0;
    int sheetReady = 0;
    Listener<GVZAppEVarnGlobalSectionReadyMessage> served(shared, [&](auto&) { ++globalReady; });
    Listener<GVZAppEVarnSectionReadyMessage> ready(sheet, [&](auto&) { ++sheetReady; });

    package.document->announce(package.manifest);
    EXPECT_TRUE(package.deliver(shared));
    EXPECT_TRUE(package.deliver(sheet));
    EXPECT_EQ(globalReady, 1);
    EXPECT_EQ(sheetReady, 1);
}

TEST_P(SectionRoadTest, TheHostMayFilterOrRefuseTheDescriptor)
{
    struct Filter : GVZEVarnSectionDescriptorReader
    {
        // The assignment is also the answer: it records the visit and returns true.
        bool provideRootElement(const char*) override { return sawRoot = true; }
        const char* provideName(const char*) override { return "Filtered"; }
        bool sawRoot = false;
    } filter;
    using Available = GVZAppEVarnSectionDescriptorAvailableMessage;

    OpenPackage package(oneSheet(page("")).section({.name = "t", .descriptor = page("")}), GetParam());
    auto& refused = package.addSheet(u"s");
    auto& filtered = package.addSheet(u"t");
    Listener<Available> refusing(refused, [](auto&) { return refusal<Available>(); });
    // The response carries only a pointer to the filter, so the filter has to outlive the delivery
    // below.
    Listener<Available> filtering(filtered, [&](auto&) { return std::make_unique<Available::Response>(&filter); });
    package.document->announce(package.manifest);
    package.deliver(refused);
    package.deliver(filtered);

    // The refused descriptor is not read into the section, so its title stays empty although the
    // page is named "Read".
    EXPECT_EQ(refused.getToolkitSection()->title(), u"");
    // A descriptor found by name shows the filter its root only; a recognised stream shows it every item.
    EXPECT_EQ(filter.sawRoot, GetParam());
    // With the manifest the filter's name is not used and the title stays the file's own. Without
    // it provideName decides the title, while provideRootElement is not called.
    EXPECT_EQ(filtered.getToolkitSection()->title(), GetParam() ? u"Read" : u"Filtered");
}

TEST(SectionTest, AStreamIsTakenAsTheDescriptorByItsFirstBytes)
{
    // Each row gives the bytes and tells which of the two sections should read them. A familiar
    // prefix bound to another namespace is not enough. Neither is the page cut to 34 characters,
    // which ends at GVZ-eVarn, just before the colon and the version. The last two rows tell an
    // empty stream from none at all.
    const struct
    {
        std::optional<std::string> bytes;
        bool sheetReads;
        bool globalReads;
    } cases[] = {
        {page(""), true, false},
        {global(""), false, true},
        {global("", "eCommon"), false, true},
        {R"(<eVarn:Page xmlns:eVarn="other" name="Read"/>)", false, false},
        {page("").substr(0, 34), false, false},
        {"", false, false},
        {std::nullopt, false, false},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.bytes.value_or("no stream"));
        // Each row needs fresh sections, because a sheet that has taken one descriptor stream
        // ignores the next.
        OpenPackage package(PackageBuilder(), false);
        auto& shared = package.addGlobal(u"g");
        auto& sheet = package.addSheet(u"s");
        // The answer is "not found" even when the bytes are taken as the descriptor, so only the
        // title below tells whether they were read.
        EXPECT_FALSE(offerStream<GVZAppEVarnResourceAvailableMessage>(sheet, row.bytes));
        EXPECT_FALSE(offerStream<GVZAppEVarnGlobalResourceAvailableMessage>(shared, row.bytes));
        EXPECT_EQ(sheet.getToolkitSection()->title() == u"Read", row.sheetReads);
        EXPECT_EQ(shared.getToolkitSection()->title() == u"Read", row.globalReads);
    }
}

/// Offers the section's descriptor as a stream of an unknown name, while the host takes the section over and deletes it
/// as soon as it hears of the descriptor. Whether the section is left without one.
template <class Kind, class Section>
bool forgetsADescriptorDeletedOnHearingOfIt(Section& section, std::string descriptor)
{
    // The host has to listen before the stream is offered, since the message it waits for is sent
    // during the offer.
    const ToolkitSectionDeleter<typename Kind::DescriptorAvailable> host(section);
    // The offer must stay the left operand: it sets off the deletion that the right operand then
    // looks for.
    return !offerStream<typename Kind::ResourceAvailable>(section, std::move(descriptor)) &&
           !section.getToolkitSection();
}

TEST(SectionTest, AStreamOfferedAsTheDescriptorIsNotReadIntoASectionThatAHandlerDeleted)
{
    OpenPackage package(PackageBuilder(), false);
    // Each kind names its own pair of messages, so the sheet and the global section go through the
    // same scenario.
    EXPECT_TRUE(forgetsADescriptorDeletedOnHearingOfIt<tEVarnKind>(package.addSheet(u"s"), page("")));
    EXPECT_TRUE(forgetsADescriptorDeletedOnHearingOfIt<tEVarnGlobalKind>(package.addGlobal(u"g"), global("")));
}

TEST(SectionTest, ADescriptorNamedInTheManifestAnnouncesNothingForASectionThatAHandlerDeleted)
{
    // The sheet is bound to a section of its own, and finds its resources in the manifest's.
    OpenPackage package(oneSheet(page(resource("note", "s/a"))), false);
    // The package keeps no manifest, so this makes a new toolkit section, while the announcement
    // below still hands the document the reader's manifest.
    auto& sheet = package.addSheet(u"s");
    package.document->announce(package.reader.getManifest());

    const ToolkitSectionDeleter<GVZAppEVarnSectionDescriptorAvailableMessage> host(sheet);
    int announced = 0;
    Listener<GVZAppResourceReadyMessage> arrived(*package.document, [&](auto&) { ++announced; });

    // The message carries the descriptor's real name and no stream provider, unlike offerStream,
    // so the descriptor is found by name and not by its first bytes.
    GVZAppResourceAvailableMessage available(sheet.getToolkitSection(), u"s/descriptor.xml");
    const ResponsePtr response = sheet.handle(available);
    EXPECT_EQ(sheet.getToolkitSection(), nullptr);
    EXPECT_EQ(announced, 0);
    // Losing its toolkit section halfway does not turn the sheet's answer into a refusal.
    EXPECT_FALSE(refuses(response));
}

TEST(SectionTest, OnlyTheFirstDescriptorStreamCountsAndTheGlobalOneIsNotRetried)
{
    OpenPackage package(PackageBuilder(), false);
    auto& shared = package.addGlobal(u"g");
    auto& sheet = package.addSheet(u"s");

    offerStream<GVZAppEVarnResourceAvailableMessage>(sheet, page(""));
    // This second page lists one resource, so the count of 0 below shows that it was not read into
    // the section.
    offerStream<GVZAppEVarnResourceAvailableMessage>(sheet, page(resource("note", "late")));
    EXPECT_EQ(sheet.getToolkitSection()->resourceCount(), 0U);

    // The helper has already written an href, so this second one repeats the attribute. A sheet
    // reads such a descriptor again, but here the parser's error reaches the caller.
    const std::string repeating = global(resource("note", "n", R"(href="again")"));
    EXPECT_THAT(thrownBy([&] { offerStream<GVZAppEVarnGlobalResourceAvailableMessage>(shared, repeating); }),
                HasSubstr("duplicate attribute"));
}

TEST(SectionTest, AnAnnouncementConcernsOneSectionAndEndsCleanlyWhateverHappens)
{
    OpenPackage package(oneSheet(page(resource("note", "s/a") + resource("note", "s/b"))), false);
    auto& sheet = package.addSheet(u"s");
    auto& idle = package.addSheet(u"idle");
    // The rest of the test counts announcements of the two resources that this delivery brings, so
    // it is pointless to go on without them.
    ASSERT_TRUE(package.deliver(sheet));

    // Holds the reaction for the part of the test that is running; the listener looks it up at
    // each message. It is empty during the delivery above, and calling an empty std::function
    // throws, so the listener is made only afterwards.
    std::function<ResponsePtr()> react;
    int announced = 0;
    Listener<GVZAppResourceReadyMessage> arrived(sheet, [&](auto&) {
        ++announced;
        return react();
    });

    // A refusal ends the announcement at the first of the two resources and makes it answer false.
    // The exchange below reads the count and sets it back to 0 for the next part.
    react = [] { return refusal<GVZAppResourceReadyMessage>(); };
    EXPECT_FALSE(sheet.notifyResourcesReady());
    EXPECT_EQ(std::exchange(announced, 0), 1);

    // An exception also ends the announcement after one resource, but it passes through to the
    // caller.
    react = []() -> ResponsePtr { throw GVZIOException(u"Broken"); };
    EXPECT_THROW(sheet.notifyResourcesReady(), GVZIOException);
    EXPECT_EQ(std::exchange(announced, 0), 1);

    // Starts an announcement for another section from inside this one. The idle sheet answers
    // false, yet the outer announcement goes on to its second resource. The count of 2 also shows
    // that neither the refusal nor the exception left anything behind that blocks a later
    // announcement.
    react = [&] {
        EXPECT_FALSE(idle.notifyResourcesReady());
        return nullptr;
    };
    EXPECT_TRUE(sheet.notifyResourcesReady());
    EXPECT_EQ(announced, 2);
}

TEST(SectionTest, TheGlobalObjectDefinitionsFollowTheSheetsOwn)
{
    // Makes a file with a single root instance whose id is the given letter, so the merged ids
    // spell out which files were used and in what order.
    const auto definition = [](const std::string& role, const std::string& id) {
        return PackageBuilder::Resource{role, "text/xml", id + ".xml",
                                        R"(<ObjectDefinition><Instances><Instance id=")" + id +
                                            R"("/></Instances></ObjectDefinition>)"};
    };
    OpenPackage package(
        PackageBuilder()
            .section({.type = kGlobalType,
                      .name = "g",
                      .resources = {definition("object definition", "a"), definition("markup object definition", "b"),
                                    definition("note", "x")}})
            .section({.name = "s", .resources = {definition("object definition", "c")}}),
        true);
    auto& shared = package.addGlobal(u"g");
    auto& sheet = package.addSheet(u"s");

    const auto idsInReadingOrder = [&] {
        // The definition is fetched anew on each call, so the second call sees the state after the
        // global section is gone. The roots are only pointers, hence the ids are copied out while
        // the merged definition is still held.
        const auto merged = sheet.getObjectDefinition();
        std::vector<GVZDefinedObjectInstance*> roots;
        merged->getRootInstances(roots);
        // Sorting by sequence number gives the reading order, whatever order the roots are handed
        // out in.
        std::ranges::sort(roots, {}, &GVZDefinedObjectInstance::getSequence);
        GVZString ids;
        for (const auto* root : roots)
            ids.append(root->id());
        return ids;
    };
    // The sheet's own c comes first. Of the global section's files b precedes a, although a is
    // listed first, and x is left out because a note is not an object definition.
    EXPECT_EQ(idsInReadingOrder(), u"cba");
    package.document->destroy(shared);
    EXPECT_EQ(idsInReadingOrder(), u"c");
}

TEST(SectionTest, RefusesWhatIsOfTheWrongKind)
{
    GVZSection plain(u"other", u"p", {}, nullptr);
    GVZETavikGlobalSection modelGlobal(u"m", {}, nullptr);
    GVZAppEVarnSection sheet;
    GVZAppEVarnGlobalSection shared;
    GVZAppGlobalSection anyGlobal(u"g", u"other");
    GVZStringKeySkipList<GVZContent*> contents;

    // The cases run in this order on the same objects. The first bind must fail without leaving
    // the plain section attached, or the last two cases would not find the sheet without a toolkit
    // section.
    const std::pair<std::function<void()>, std::string> cases[] = {
        {[&] { sheet.bind(&plain); }, "GVZTypeMismatchException: Section provided is not an EVarn section"},
        {[&] { anyGlobal.bind(&plain); }, "GVZTypeMismatchException: Section provided is not a global section"},
        {[&] { shared.bind(&modelGlobal); },
         "GVZTypeMismatchException: Section provided is not a global EVarn section"},
        {[&] { sheet.associateGlobalSection(&anyGlobal); },
         "GVZTypeMismatchException: Section provided is not a global EVarn section"},
        {[&] { shared.associateGlobalSection(&anyGlobal); },
         "GVZUnexpectedException: Cannot associate global sections which each other"},
        {[&] { sheet.getObjectDefinition(); }, "GVZNullPointerException: No attached toolkit section"},
        {[&] { sheet.getContentDefinition(contents); },
         "GVZNullPointerException: The toolkit section pointer is NULL, content cannot be loaded"},
    };
    for (const auto& [action, failure] : cases)
        EXPECT_EQ(thrownBy(action), failure);
}

TEST(SectionTest, RelaysDifferOverAMissingHandlerInterface)
{
    OpenPackage package(PackageBuilder(), false);
    // A plain section, which lacks the handler interfaces that the relays below look for.
    GVZAppSection plain(u"other");
    GVZAppSection::MessageRelay generic;
    EXPECT_NO_THROW(package.sheetRelay.registerMessageHandlers(plain)) << "it has no document yet";

    plain.associateDocument(package.document.get(), nullptr);
    // The global relay lets a section without its handler interface pass, while the sheet relay
    // and the generic one throw, each naming the interface it missed.
    EXPECT_NO_THROW(package.globalRelay.registerMessageHandlers(plain));
    EXPECT_EQ(thrownBy([&] { package.sheetRelay.registerMessageHandlers(plain); }),
              "GVZTypeMismatchException: Section provided is not an EVarnResourceFound message handler");
    EXPECT_EQ(thrownBy([&] { generic.registerMessageHandlers(plain); }),
              "GVZTypeMismatchException: Section provided is not an SectionReady message handler");
    // Unregistering throws when the handler is not registered, which is how the test sees that the
    // failed registrations were undone.
    EXPECT_THROW(package.document->unregisterMessageHandler(handlerOf<GVZAppResourceAvailableMessage>(plain)),
                 GVZDoesNotExistException)
        << "a registration that fails leaves none of its handlers behind";
}

} // namespace
} // namespace GVZApplicationFramework
