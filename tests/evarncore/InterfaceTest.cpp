/*
 * Pins down what hosts rely on in binary form: the order of the virtual operations of three
 * interfaces, the answers of slots that mean nothing for a sheet, and the hash of a message. The
 * order is checked by decoding member pointers. Slots are then called by number through the
 * object's table, and those numbers are positions in the list that the first test checks. Two
 * further tests cover the ownership of a message's detail and a message built by its factory.
 */
#include "evarncore/EVarnCoreUtil.h"
#include "evarncore/OpenPackage.h"
#include "evarncore/messages/DisablePageCacheMessage.h"
#include "evarncore/messages/ProblemMessages.h"
#include "evarncore/messages/SectionMessages.h"

#include <bit>

using namespace TestSupport;

namespace {

/// Whether these virtual operations fill their table from its start, in this order. A pointer to a virtual member holds
/// its byte offset in the table.
template <class... Members>
bool fillTableInOrder(Members... members)
{
    // The fold goes from left to right and stops at the first member that is not in its place.
    // Operations after the last one listed are not looked at, so new ones can be added at the end.
    std::size_t slot = 0;
    const auto slotOf = [](auto member) {
        // A member pointer takes two words here, the second for adjusting the object's address,
        // and bit_cast does not compile if the sizes differ. Where the ABI marks a virtual member
        // by adding 1 to the offset, the division drops it: slot 3 is then stored as 25, and 25 /
        // 8 is 3.
        return std::bit_cast<std::array<std::size_t, 2>>(member)[0] / sizeof(void*);
    };
    return ((slotOf(members) == slot++) && ...);
}

TEST(InterfaceTest, OperationsKeepTheSlotsThatHostsCall)
{
    using S = ZrEVarnSection;
    // The position in this list, counted from 0, is the slot number: attach is 0, release is 2 and
    // isPaperCurrent is 123. Inserting, removing or moving an operation shifts those behind it,
    // and a host built against the old order would then call the wrong one.
    EXPECT_TRUE(fillTableInOrder(
        &S::attach, &S::detach, &S::release, &S::getName, &S::getTitle, &S::getPlotOrder, &S::isLoaded,
        &S::getThumbnailFile, &S::getThumbnailStream, &S::getThumbnailWidth, &S::getThumbnailHeight,
        &S::setMarkupVisible, &S::setMarkupStatusDisplay, &S::getInitialURIParameters, &S::extractResourceToTempFile,
        &ZrSection::getType, &S::getInstanceTree, &S::getMarkupInstanceTree, &S::getInstanceTreeData,
        &S::getMarkupInstanceTreeData, &S::setHostData, &S::getHostData, &S::showLinks, &S::setColor3,
        &S::highlightLinks, &S::setColor2, &S::setColor1, &S::setTitle, &S::reorderInDocument, &S::reload,
        &S::saveURIParameters, &S::loadURIParameters, &S::activate, &S::deactivate, &S::clearScene,
        &S::registerGraphicResources, &S::prepareForDisplay, &S::createMarkupInstanceTree,
        &S::createStandardInstanceTree, &S::releaseMarkupInstanceTree, &S::releaseInstanceTree,
        &S::findObservablesFromParam, &S::getObservableCache, &S::getToken, &S::setThumbnail, &S::clearGlobalSection,
        &S::getToolkitSection, &S::getAppSection, &S::togglePerspective, &S::hasPerspective, &S::toggleLighting,
        &S::hasLighting, &S::toggleShadows, &S::hasShadows, &S::toggleCuttingPlanes, &S::hasCuttingPlanes,
        &S::toggleAnimation, &S::hasAnimation, &S::ignoreStringPair, &S::ignoreString, &S::addMarkupResource,
        &S::removeMarkupResource, &S::getObservableExtents, &S::getLinks, &S::getUsedFonts, &S::getProperties,
        &S::getLayers, &S::getViews, &S::getObjectNodes, &S::getPaper, &S::setView, &S::queryCurrentView,
        &S::getGlobalSection, &S::isClassic, &S::setViewFromExtents, &S::getLock, &S::getMarkupResourceItem,
        &S::notifySectionProgress, &S::createSceneWithFactory, &S::createScene, &S::setBlackAndWhite, &S::setClearScale,
        &S::setGrayScale, &S::swapColors, &S::restoreColors, &S::applyPaperColorContrast, &S::transformPointArrays,
        &S::transformPoint, &S::transformCoordinate, &S::selectObjectAt, &S::selectObjectsInRegion, &S::paperToScreen,
        &S::screenToPaper, &S::setPaperColor, &S::destroyScene, &S::print, &S::exportImage, &S::clearLayersExpressions,
        &S::buildInstanceTrees, &S::highlightObservable, &S::setObservableNodeState, &S::getViewString,
        &S::setViewString, &S::getHiddenLayers, &S::addLayersExpressionOff, &S::getVisibleLayers,
        &S::addLayersExpressionOn, &S::executeURLParameters, &S::setThumbnailFile, &S::setThumbnailWidth,
        &S::setThumbnailHeight, &S::getSceneVariant, &S::getOverlayVariant, &S::getLayersExpression,
        &S::applyLayersExpression, &S::addLayersExpressionOnEx, &S::addLayersExpressionOffEx, &S::refreshViews,
        &S::resetViews, &S::saveNamedView, &S::deleteNamedView, &S::resetLayers, &S::setPaperCurrent,
        &S::isPaperCurrent));

    using G = ZrEVarnGlobalSection;
    EXPECT_TRUE(fillTableInOrder(&G::attach, &G::detach, &G::getProperties));

    using D = EVarnSectionLoaderData;
    EXPECT_TRUE(fillTableInOrder(&D::getLock, &D::getLoaderSection, &D::redraw, &D::clearScene, &D::beginPage,
                                 &D::endPage, &D::loadResource, &D::loadSkipped, &D::loadFinished, &D::isFromClassic,
                                 &D::getResourceCollection, &D::getToken, &D::refreshViews, &D::abortLoad,
                                 &D::getObservableCache));
}

/// Calls a slot without arguments as a host does.
template <class Result>
Result callSlot(ZrSection& section, std::size_t slot)
{
    using Operation = Result (*)(ZrSection*);
    // The object starts with the pointer to its table, so the cast reads the table, picks the
    // entry and passes the object itself as the first argument. The compiler checks none of this:
    // the slot must exist, and Result must fit what the operation returns.
    return (*reinterpret_cast<Operation**>(&section))[slot](&section);
}

TEST(InterfaceTest, SlotsWithoutMeaningForASheetGiveFixedAnswers)
{
    OpenPackage package({graphics("plan", "")});
    // By the list above these are reload, selectObjectsInRegion, print, exportImage,
    // getOverlayVariant, resetViews and resetLayers.
    for (const std::size_t slot : {29, 90, 95, 96, 112, 118, 121})
        EXPECT_EQ(callSlot<HRESULT>(package.sheet(), slot), E_NOTIMPL) << slot;
    EXPECT_EQ(package->saveNamedView(u"Entrance"), E_NOTIMPL);
    EXPECT_EQ(package->deleteNamedView(u"Entrance"), E_NOTIMPL);
    EXPECT_EQ(package->ignoreStringPair(u"a", u"b"), S_OK);
    EXPECT_EQ(package->ignoreString(u"a"), S_OK);
    // These are activate, deactivate and prepareForDisplay, which report success.
    for (const std::size_t slot : {32, 33, 36})
        EXPECT_EQ(callSlot<HRESULT>(package.sheet(), slot), S_OK) << slot;
    // The toggles from perspective to animation sit on even slots, each followed by its query. For
    // example, 48 is togglePerspective and 49 is hasPerspective, so a toggle answers S_FALSE and
    // its query stays false.
    for (const std::size_t slot : {48, 50, 52, 54, 56}) {
        EXPECT_EQ(callSlot<HRESULT>(package.sheet(), slot), S_FALSE) << slot;
        EXPECT_FALSE(callSlot<bool>(package.sheet(), slot + 1)) << slot + 1;
    }
}

TEST(MessagesTest, OnlyOneHandlerCanKeepADetail)
{
    GVZAppMessageDispatcher dispatcher;
    std::vector<std::unique_ptr<MessageTextDetail>> kept;
    // Moves the detail out of the message, so the message holds null from then on. The handler
    // adds an entry either way, which lets the test see what each call received.
    const auto keep = [&](EVarnErrorMessage& message) { kept.push_back(std::move(message.detail)); };
    const Listener<EVarnErrorMessage> first(dispatcher, keep);
    const Listener<EVarnErrorMessage> second(dispatcher, keep);

    // Both handlers get the same message object, not a copy each. The first to run takes the text,
    // and the second finds null and has to cope with that.
    dispatcher.dispatch(EVarnErrorMessage(ProblemMessage::kError, ProblemMessage::kSection, ProblemMessage::kFailure,
                                          std::make_unique<MessageTextDetail>(GVZString(u"why"))));
    ASSERT_EQ(kept.size(), 2U);
    EXPECT_EQ(kept[0]->text, u"why");
    EXPECT_EQ(kept[1], nullptr);
}

TEST(MessagesTest, AHostCanBuildTheMessageThatDisablesThePageCache)
{
    const DisablePageCacheMessage::Factory factory;
    const auto message = factory.build(-7);
    // The token must come through unchanged, negative values included.
    EXPECT_EQ(message->token(), -7);
    // FNV-1a of the class's name.
    EXPECT_EQ(message->hashcode(), 0x9ec511117b1fc759U);
    // The factory, the message and the response must all give the same hash, or they could not be
    // matched with one another by it.
    EXPECT_EQ(factory.hashcode(), message->hashcode());
    EXPECT_EQ(DisablePageCacheMessage::Response().hashcode(), message->hashcode());
}

} // namespace
