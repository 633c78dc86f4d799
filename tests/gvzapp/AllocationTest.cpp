/*
 * Measures how the dispatcher and the documents use memory, by taking snapshots of global counters
 * before and after a step and comparing them. Subtracting releases from allocations gives the
 * number of live blocks, which shows when a waiting removal is really carried out. Other tests
 * make one allocation fail at a time, starting with the first and moving on by one until the whole
 * sequence succeeds, with a fresh package for each attempt. The last ones count what a document
 * itself allocates when sections are moved or added.
 */
#include "OpenPackage.h"
#include "gvzapp/MessageDispatcher.h"
#include "gvzapp/Messages.h"
#include "gvzcore/Exception.h"
#include "support/Allocations.h"
#include "support/Listener.h"

#include <gtest/gtest.h>

namespace GVZApplicationFramework {
namespace {

using TestSupport::allocatedBytes;
using TestSupport::allocations;
using TestSupport::releases;
using Message = GVZAppDocumentReadyMessage;
using Listener = TestSupport::Listener<Message>;

TEST(MessageDispatcher, ADispatchAllocatesNothing)
{
    GVZAppMessageDispatcher dispatcher;
    int heard = 0;
    const std::size_t atStart = allocations;
    Listener listener(dispatcher, [&](Message&) { ++heard; });
    const std::size_t afterRegistering = allocations;
    // Without this guard the equality below would also hold if the counters missed the library
    // altogether.
    ASSERT_GT(afterRegistering, atStart) << "the library's allocations are not being counted";

    dispatcher.dispatch(Message());
    dispatcher.ask(Message());
    EXPECT_EQ(allocations, afterRegistering);
    // One call comes from dispatch and one from ask, so the unchanged count covers both ways of
    // sending with a handler really running.
    EXPECT_EQ(heard, 2);
}

TEST(MessageDispatcher, ARemovalThatWaitsIsCarriedOutAlsoWhenAHandlerThrows)
{
    GVZAppMessageDispatcher dispatcher;
    // The inner block ends the listener and the caught exception before the count is compared,
    // while the dispatcher lives on. An entry left behind in the dispatcher would therefore show
    // as a difference.
    const std::size_t liveAtStart = allocations - releases;
    {
        // The lambda needs the address of the listener that is built from it, so the pointer is
        // filled in after construction and before the first dispatch.
        Listener* self = nullptr;
        Listener listener(dispatcher, [&](Message&) {
            dispatcher.unregisterMessageHandler(self);
            throw GVZIOException(u"Broken");
        });
        self = &listener;
        EXPECT_THROW(dispatcher.dispatch(Message()), GVZIOException);
    }
    EXPECT_EQ(allocations - releases, liveAtStart);
}

TEST(MessageDispatcher, ARemovalInsideANestedDispatchWaitsForTheOutermostToEnd)
{
    GVZAppMessageDispatcher dispatcher;
    Listener* later = nullptr;
    std::size_t liveAfterRemoval = 0;
    std::size_t liveAfterNested = 0;
    int depth = 0;
    // The outer dispatch enters at depth 1 and sends again, and that nested call enters at depth 2
    // and removes the second listener. The live count is taken right after the removal and again
    // once the nested dispatch has ended.
    Listener first(dispatcher, [&](Message&) {
        if (++depth == 1) {
            dispatcher.dispatch(Message()); // the outer dispatch has already stepped on to `later`
            liveAfterNested = allocations - releases;
        } else {
            dispatcher.unregisterMessageHandler(later);
            liveAfterRemoval = allocations - releases;
        }
        --depth;
    });
    int heardLater = 0;
    Listener second(dispatcher, [&](Message&) { ++heardLater; });
    later = &second;

    dispatcher.dispatch(Message());
    // Equal counts mean that the end of the nested dispatch freed nothing. The drop checked next
    // can then come only from the end of the outer one.
    EXPECT_EQ(liveAfterNested, liveAfterRemoval);
    EXPECT_LT(allocations - releases, liveAfterNested);
    // The removed listener stays silent in both dispatches, although its memory is still held
    // until the outer one ends.
    EXPECT_EQ(heardLater, 0);
}

/// A global section "g", and a sheet "s" of this descriptor.
TestSupport::PackageBuilder globalAndSheet(std::string sheetDescriptor)
{
    TestSupport::PackageBuilder builder;
    builder.section({.type = "com.brenmoor.gvz.eVarnGlobal", .name = "g", .descriptor = "<Global/>"})
        .section({.name = "s", .descriptor = std::move(sheetDescriptor)});
    return builder;
}

TEST(SectionTest, RunningOutOfMemoryLeavesADocumentThatCanBeDestroyed)
{
    const auto builder = globalAndSheet("<Page><Resources><Resource role='note' href='a'/></Resources></Page>");
    bool ready = false;
    // The number rises by one per pass, so the failure moves through the allocations of adding,
    // announcing and delivering in turn. The package is destroyed at the end of each pass,
    // whatever state the failure left it in.
    for (std::size_t granted = 0; !ready; ++granted) {
        OpenPackage package(builder, true);
        const bool failed = TestSupport::failsAllocation(granted, [&] {
            auto& shared = package.addGlobal(u"g");
            auto& sheet = package.addSheet(u"s");
            package.document->announce(package.manifest);
            ready = package.deliver(shared) && package.deliver(sheet);
        });
        // Exactly one of the two must hold. A failure that was swallowed and left the delivery
        // incomplete would make both false and end the loop here instead of letting it run on.
        ASSERT_NE(ready, failed) << granted;
    }
}

/// Registers the handlers of a section with the n-th allocation failing, for each n until the registration succeeds,
/// and then tells the document of a resource of the section, which the section hears only if it was registered.
template <class AppSection, class ResourceFound>
void expectRegisteredWholeOrNotAtAll(const GVZString& name)
{
    const auto builder = globalAndSheet("<Page/>");
    bool registered = false;
    for (std::size_t granted = 0; !registered; ++granted) {
        OpenPackage package(builder, true);
        GVZSection* toolkitSection = package.manifest->findSectionByName(name);
        // The section is added and associated before allocations start to fail, so the failure
        // falls within registerHandlers alone.
        auto& section = package.document->add(std::make_unique<AppSection>(), *toolkitSection);
        section.associateDocument(package.document.get(), nullptr);
        int heard = 0;
        const TestSupport::Listener<ResourceFound> listener(section, [&](ResourceFound&) { ++heard; });

        registered = !TestSupport::failsAllocation(granted, [&] { package.document->registerHandlers(section); });
        package.document->dispatch(ResourceFound(toolkitSection, u"a"));
        // A registration that failed halfway but kept the handler for this message would give 1
        // where 0 is expected.
        EXPECT_EQ(heard, registered ? 1 : 0) << "with allocation " << granted << " failing";
    }
}

TEST(SectionTest, AFailedRegistrationLeavesNoHandlerRegistered)
{
    expectRegisteredWholeOrNotAtAll<GVZAppEVarnSection, GVZAppEVarnResourceFoundMessage>(u"s");
    expectRegisteredWholeOrNotAtAll<GVZAppEVarnGlobalSection, GVZAppEVarnGlobalResourceFoundMessage>(u"g");
}

/// A document that hears nothing of its sections.
struct BareDocument : GVZAppDocument
{
    // The empty braces value-initialise the array, so both entries are null pointers.
    std::array<GVZAppMessage::Handler*, 2> sectionLevelHandlers() override { return {}; }
};

TEST(Document, MovingASectionAllocatesNothing)
{
    BareDocument document;
    // With two sections, moving the front one to the back really changes the order, which the last
    // check relies on.
    for (int i = 0; i < 2; ++i)
        document.addSection(std::make_unique<GVZAppSection>(u"type").release());
    GVZAppSection* moved = document.sections().front();

    const std::size_t before = allocations;
    // The removal hands the section to the caller and the addition takes it back, so no section is
    // created or deleted between the two counts.
    document.addSection(document.removeSection(moved));
    EXPECT_EQ(allocations, before);
    EXPECT_EQ(document.sections().back(), moved);
}

TEST(Document, TakesRoomInProportionToTheGlobalSectionsAdded)
{
    // A package may list thousands of global sections, and room for just one more copied all the others at each.
    const auto bytesToAdd = [](std::size_t count) {
        BareDocument document;
        std::vector<std::unique_ptr<GVZAppGlobalSection>> sections;
        // The sections are built before the first count, so the difference leaves out their own
        // memory and holds what the document allocates to list them.
        for (std::size_t i = 0; i < count; ++i)
            sections.push_back(std::make_unique<GVZAppGlobalSection>(u"global", u"sheet"));
        const std::size_t before = allocatedBytes;
        for (auto& section : sections)
            document.addSection(section.release());
        return allocatedBytes - before;
    };
    // Four times the sections should take about four times the bytes. Making room for one more
    // each time would copy 1 + 2 + ... + n entries, about 500,500 for 1,000 and 8,002,000 for
    // 4,000, which is a factor of 16. The limit of 8 lies between the two.
    EXPECT_LT(bytesToAdd(4'000), 8 * bytesToAdd(1'000));
}

} // namespace
} // namespace GVZApplicationFramework
