/*
 * Makes the registration of a sheet's handlers fail at one allocation after another, and checks
 * that a failed attempt leaves no handler behind.
 */
#include "evarncore/OpenPackage.h"
#include "evarncore/messages/UnavailableMessages.h"
#include "support/AllocationCounts.h"

using namespace TestSupport;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

TEST(RelayTest, AFailedRegistrationLeavesNoHandlerOfTheSheetRegistered)
{
    bool registered = false;
    // Each round uses a new package and grants one more allocation, until the registration gets
    // through and ends the loop.
    for (std::size_t granted = 0; !registered; ++granted) {
        OpenPackage package(PackageText{.sheets = {{}}});
        package.note<GVZAppEVarnResourceFoundMessage>([](auto&) { return "found"; });
        package.note<ZrEVarnSectionUnavailableMessage>([](auto&) { return "unavailable"; });
        ZrEVarnSection::MessageRelay relay;
        // Takes away the handlers that the opened sheet already has, so that what is heard depends
        // on the attempt below.
        relay.unregisterMessageHandlers(package.sheet());

        registered = !failsAllocation(granted, [&] { relay.registerMessageHandlers(package.sheet()); });
        package.document().dispatch(GVZAppEVarnResourceFoundMessage(package->getToolkitSection(), u"more"));
        package->detach();
        if (registered)
            EXPECT_THAT(package.heard(), ElementsAre("found", "unavailable"));
        else
            EXPECT_THAT(package.heard(), IsEmpty()) << "with allocation " << granted << " failing";
    }
}

} // namespace
