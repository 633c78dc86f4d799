/*
 * Passes null pointers to the methods of a loaded sheet and checks the result code that comes
 * back. The calls run while the result arrays are being initialised, and one matcher then compares
 * a whole array with one code. The closing checks read the arguments that were valid, to show that
 * a refused call wrote nothing through them and left the package as it was.
 */
#include "evarncore/OpenPackage.h"

using namespace TestSupport;

namespace {

TEST(NullArguments, AreRefusedByALoadedSheetWhichKeepsWhatElseItWasGiven)
{
    OpenPackage package({graphics("plan", R"((Layer "Walls")(Node 1 0 0 10 10))")});
    ASSERT_EQ(package.load(), S_OK);
    ZrEVarnSection& sheet = package.sheet();
    GVZResource* resource = &package.resource(u"plan");
    GVZString text = u"sheet1/plan";
    // Four different non-zero numbers, so that zeroing, swapping or converting them in place shows
    // up in the check at the end.
    double values[4] = {1, 2, 3, 4};
    bool found = false;
    std::uint32_t index = 0;
    std::uint64_t replaced = 0;
    CComVariant variant;
    CComPtr<IDispatch> object;
    CComPtr<IZrPageObjectNode3> node;

    // Where a method has several rows, each row nulls a different pointer. The null second
    // argument of addMarkupResource and the null first one of getObservableExtents are the same in
    // all their rows, so those rows turn on the other pointers.
    const HRESULT refusals[] = {
        sheet.getTitle(nullptr),
        sheet.getPlotOrder(nullptr),
        sheet.isLoaded(nullptr),
        sheet.getThumbnailFile(nullptr),
        sheet.getThumbnailStream(nullptr),
        sheet.getThumbnailWidth(nullptr),
        sheet.getThumbnailHeight(nullptr),
        sheet.getInitialURIParameters(nullptr),
        sheet.extractResourceToTempFile(nullptr, &text),
        sheet.extractResourceToTempFile(&text, nullptr),
        sheet.getType(nullptr),
        sheet.getMarkupInstanceTree(nullptr),
        sheet.getMarkupInstanceTreeData(nullptr),
        sheet.getHostData(nullptr),
        sheet.saveURIParameters(nullptr),
        sheet.loadURIParameters(nullptr),
        sheet.addMarkupResource(nullptr, nullptr, object.put(), &replaced),
        sheet.addMarkupResource(resource, nullptr, nullptr, &replaced),
        sheet.addMarkupResource(resource, nullptr, object.put(), nullptr),
        sheet.removeMarkupResource(nullptr, &index, true),
        sheet.removeMarkupResource(resource, nullptr, true),
        sheet.getObservableExtents(nullptr, nullptr, &found),
        sheet.getObservableExtents(nullptr, values, nullptr),
        sheet.getLinks(nullptr),
        sheet.getUsedFonts(nullptr),
        sheet.getProperties(nullptr),
        sheet.getLayers(nullptr),
        sheet.getViews(nullptr),
        sheet.getObjectNodes(nullptr),
        sheet.getPaper(nullptr),
        sheet.queryCurrentView(nullptr),
        sheet.isClassic(nullptr),
        sheet.getMarkupResourceItem(nullptr, object.put()),
        sheet.getMarkupResourceItem(resource, nullptr),
        sheet.transformPointArrays(nullptr, nullptr),
        sheet.transformPoint(1, nullptr, 2, values),
        sheet.transformPoint(1, values, 2, nullptr),
        sheet.transformCoordinate(1, 0, 0, 0, 2, nullptr, &variant, &variant),
        sheet.transformCoordinate(1, 0, 0, 0, 2, &variant, nullptr, &variant),
        sheet.transformCoordinate(1, 0, 0, 0, 2, &variant, &variant, nullptr),
        sheet.selectObjectAt(0, 0, node.put(), nullptr),
        sheet.paperToScreen(nullptr, values),
        sheet.paperToScreen(values, nullptr),
        sheet.screenToPaper(nullptr, values),
        sheet.screenToPaper(values, nullptr),
        sheet.getViewString(nullptr),
        sheet.executeURLParameters(nullptr),
        sheet.setThumbnailFile(nullptr),
        sheet.getSceneVariant(nullptr),
    };
    EXPECT_THAT(refusals, testing::Each(E_INVALIDARG));

    // These four answer null with E_FAIL rather than E_INVALIDARG, so they need an array of their
    // own.
    const HRESULT failures[] = {sheet.getHiddenLayers(nullptr), sheet.getVisibleLayers(nullptr), sheet.setView(nullptr),
                                sheet.createSceneWithFactory(nullptr)};
    EXPECT_THAT(failures, testing::Each(E_FAIL));
    EXPECT_EQ(sheet.getLayersExpression(nullptr), S_OK);
    // This one returns a bool, so a missing result set reads the same as a parameter that matches
    // nothing.
    EXPECT_FALSE(sheet.findObservablesFromParam(&text, nullptr));

    EXPECT_THAT(values, testing::ElementsAre(1, 2, 3, 4));
    EXPECT_EQ(variant.vt, VT_EMPTY);
    // The resource went through addMarkupResource and removeMarkupResource above. The same address
    // shows that it was neither removed nor replaced; had it gone, resource() would throw.
    EXPECT_EQ(&package.resource(u"plan"), resource);
    EXPECT_THAT(package.contents().streams, testing::SizeIs(1));
}

} // namespace
