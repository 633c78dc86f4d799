/*
 * Checks a sheet's answers through its whole life: unbound, bound to a package, loaded, given a
 * new scene, released and destroyed. The getters report by HRESULT and an out parameter, so
 * valueOf() unwraps those that must succeed, and leftOverBy() examines what the others leave in
 * the caller's variable. Most of the state under test hangs on the scene: collections, page
 * objects and the loaded flag come and go with it, which makes the order of createScene, load and
 * destroyScene matter.
 */
#include "evarncore/OpenPackage.h"
#include "evarncore/messages/ProblemMessages.h"
#include "evarncore/messages/SectionMessages.h"
#include "gvz/package/Section.h"
#include "k2dtoolkit/ClassFactory.h"
#include "support/AllocationCounts.h"

#include <set>
#include <sstream>

using namespace TestSupport;
using testing::ElementsAre;

namespace {

using Properties = std::unique_ptr<ZrBaseSection::PropertyIterator>;

/// What a getter answers, which must succeed.
template <class T, class Section>
T valueOf(ZrEVarnSection& sheet, HRESULT (Section::*getter)(T*))
{
    // Starts from a zero value, which is also what the caller gets if the getter fails without
    // writing, since EXPECT_EQ does not end the test.
    T value{};
    EXPECT_EQ((sheet.*getter)(&value), S_OK);
    return value;
}

// Takes over the iterator and uses it up, so a list can be read only once.
std::string textOf(Properties properties)
{
    std::string text;
    for (auto [name, found] : each(std::move(properties)))
        text += name.toUTF8() + "=" + found->value().toUTF8() + ";";
    return text;
}

// The overloads let leftOverBy() return an answer in the way its type demands: a BSTR to the
// system's allocator, a COM object by its reference count, an iterator by delete.
void giveBack(BSTR text)
{
    SysFreeString(text);
}

void giveBack(IUnknown* object)
{
    object->Release();
}

void giveBack(ZrBaseSection::PropertyIterator* properties)
{
    delete properties;
}

/// How `get` answers a host whose variable holds something else on the way in, once with each of its allocations
/// failing in turn and once with all granted: a line for each answer but S_OK that leaves anything but null there.
template <class T, class Get>
std::vector<std::string> leftOverBy(Get get)
{
    // Its address serves as a pointer that is neither null nor an answer. It is only compared,
    // never followed or given back.
    int held = 0;
    T* const before = static_cast<T*>(static_cast<void*>(&held));
    std::vector<std::string> faults;
    bool struck = true;
    // With 0 granted the first allocation fails, with 1 the second, and so on. The loop ends after
    // the first run in which none was struck, so every allocation that the getter makes has failed
    // once.
    for (std::size_t granted = 0; struck; ++granted) {
        T* out = before;
        HRESULT result = E_UNEXPECTED;
        struck = failsAllocation(granted, [&] { result = get(&out); });
        // S_FALSE counts here as well: any answer but S_OK must leave null.
        if (result != S_OK && out) {
            std::ostringstream fault;
            fault << std::hex << "0x" << static_cast<std::uint32_t>(result)
                  << (out == before ? " left what it held" : " left an answer");
            faults.push_back(fault.str());
        }
        // An answer is released even when it came with a failure, so that the runs do not pile up
        // objects.
        if (out && out != before)
            giveBack(out);
    }
    return faults;
}

TEST(SheetTest, AnswersWhatThePackageSaysOfIt)
{
    // The first sheet has the property in the category "hidden" and the second has it without a
    // category; only the first counts as classic.
    OpenPackage package(
        {.sheets = {{{}, property("_From_Classic", "1", "hidden")}, {{}, property("_From_Classic", "1")}},
         .global = SectionText{}});
    // Index 1 is the second sheet, hence "sheet2" and plot order 2.
    ZrEVarnSection& sheet = package.sheet(1);
    EXPECT_EQ(valueOf(sheet, &ZrSection::getName), u"sheet2");
    EXPECT_EQ(valueOf(sheet, &ZrSection::getType), u"com.brenmoor.gvz.eVarn");
    EXPECT_EQ(valueOf(sheet, &ZrSection::getPlotOrder), 2);
    EXPECT_EQ(valueOf(sheet, &ZrSection::getTitle), u"Sheet 2");
    EXPECT_EQ(sheet.setTitle(u"Roof"), S_OK);
    EXPECT_EQ(valueOf(sheet, &ZrSection::getTitle), u"Roof");
    EXPECT_EQ(valueOf(package.sheet(0), &ZrEVarnSection::isClassic), VARIANT_TRUE);
    EXPECT_EQ(valueOf(sheet, &ZrEVarnSection::isClassic), VARIANT_FALSE);
    EXPECT_FALSE(sheet.getToolkitSection()->behavior().bOption);

    EXPECT_EQ(valueOf(sheet, &ZrEVarnSection::getGlobalSection), &package.global());
    // From here on the getter still succeeds, but with null; only a null out parameter is refused.
    sheet.clearGlobalSection();
    EXPECT_EQ(valueOf(sheet, &ZrEVarnSection::getGlobalSection), nullptr);
    EXPECT_EQ(sheet.getGlobalSection(nullptr), E_INVALIDARG);
    EXPECT_EQ(sheet.getName(nullptr), E_INVALIDARG);
}

// Nothing calls bind() on this sheet. What needs the package's section answers E_FAIL, while
// registering graphics simply has nothing to do and succeeds.
TEST(SheetTest, AnUnboundSheetFailsWithoutThrowing)
{
    const std::unique_ptr<ZrEVarnSection> sheet(ZrEVarnSection::create(false));
    GVZString text;
    ZrBaseSection::PropertyIterator* properties = nullptr;
    EXPECT_EQ(sheet->getTitle(&text), E_FAIL);
    EXPECT_EQ(sheet->getProperties(&properties), E_FAIL);
    EXPECT_EQ(sheet->extractResourceToTempFile(&text, &text), E_FAIL);
    EXPECT_EQ(sheet->registerGraphicResources(), S_OK);
}

TEST(SheetTest, AGetterThatGivesNoAnswerLeavesNullInTheHostsVariable)
{
    const std::unique_ptr<ZrEVarnSection> unbound(ZrEVarnSection::create(false));
    OpenPackage package({graphics("plan", R"((Layer "A")(Layer "B" off)(View "Entrance" 1 2 3 4))")});
    ZrEVarnSection& sheet = package.sheet();
    GVZResource* plan = &package.resource(u"plan");
    using Iterator = ZrBaseSection::PropertyIterator;
    const auto noConverter = [] {
        // Creating the layers converter throws for as long as the returned registration lives.
        return ClassRegistration(CLSID_ZrLayersConverter, []() -> CComPtr<IUnknown> { throw ComError(E_FAIL); });
    };
    // Before the load the sheet has no view and no page objects of its resources; after it, each asks for memory.
    const auto askAll = [&] {
        // The keys only label the lists, so that a failed match names the getter at fault.
        return std::map<std::string, std::vector<std::string>>{
            {"properties", leftOverBy<Iterator>([&](Iterator** out) { return sheet.getProperties(out); })},
            {"properties of an unbound sheet",
             leftOverBy<Iterator>([&](Iterator** out) { return unbound->getProperties(out); })},
            {"view", leftOverBy<IDispatch>([&](IDispatch** out) { return sheet.queryCurrentView(out); })},
            {"view string", leftOverBy<char16_t>([&](BSTR* out) { return sheet.getViewString(out); })},
            {"hidden layers", leftOverBy<char16_t>([&](BSTR* out) { return sheet.getHiddenLayers(out); })},
            {"visible layers", leftOverBy<char16_t>([&](BSTR* out) {
                 // Local to this one call, so that the other getters work with the usual
                 // converter.
                 const ClassRegistration refused = noConverter();
                 return sheet.getVisibleLayers(out);
             })},
            {"layers expression", leftOverBy<char16_t>([&](BSTR* out) { return sheet.getLayersExpression(out); })},
            {"resource item",
             leftOverBy<IDispatch>([&](IDispatch** out) { return sheet.getMarkupResourceItem(plan, out); })},
        };
    };
    // Holds when each list in the map is empty, whatever its key.
    const auto none = testing::Each(testing::Pair(testing::_, testing::IsEmpty()));
    EXPECT_THAT(askAll(), none) << "before the load";
    ASSERT_EQ(package.load(), S_OK);
    // Makes "Entrance" the current view, so that the second round has a view to hand out.
    ASSERT_EQ(sheet.setViewString(CComBSTR(u"Entrance").get()), S_OK);
    EXPECT_THAT(askAll(), none) << "after the load";
}

TEST(SheetTest, LivingSheetsHaveDistinctTokensAndSayWhenTheyGo)
{
    // Enough for sixteen bits of their addresses to collide.
    std::vector<std::unique_ptr<ZrEVarnSection>> sheets;
    std::set<std::uint32_t> tokens;
    // getToken() returns a pointer, and the set keeps a copy of the number. A repeated token would
    // leave the set smaller than the list.
    while (sheets.size() < 5000)
        tokens.insert(*sheets.emplace_back(ZrEVarnSection::create(false))->getToken());
    EXPECT_EQ(tokens.size(), sheets.size());

    std::vector<std::uint32_t> gone;
    // Copied while the sheet lives, since the message comes as the sheet is being destroyed.
    const std::uint32_t token = *sheets.back()->getToken();
    // Listens to the last sheet alone, so one token is expected although 5000 sheets go.
    const Listener<SectionDestructionMessage> listener(*sheets.back(),
                                                       [&](auto& going) { gone.push_back(going.token); });
    sheets.clear();
    EXPECT_THAT(gone, ElementsAre(token));
}

TEST(SheetTest, PropertiesThatWereHandedOutSurviveALoadThatReplacesThem)
{
    OpenPackage package({.sheets = {{{graphics("plan", R"((Property "Scale" "1:50")(Property "Author" "Ann"))")},
                                     property("Scale", "1:100")}}});
    // Taken before the load but read after it. The load changes Scale from 1:100 to 1:50 and adds
    // Author, and this iterator must still give the old list.
    Properties before(valueOf(package.sheet(), &ZrEVarnSection::getProperties));
    ASSERT_EQ(package.load(), S_OK);
    EXPECT_EQ(textOf(std::move(before)), "Scale=1:100;");
    EXPECT_EQ(textOf(Properties(valueOf(package.sheet(), &ZrEVarnSection::getProperties))), "Author=Ann;Scale=1:50;");
}

TEST(SheetTest, CollectionsAreAssignedOnlyOnceTheSceneHasMadeThem)
{
    // Without a scene getLayers succeeds and leaves the variable as it was, which the stranger put
    // there makes visible.
    OpenPackage sheet({.sheets = {{{graphics("plan", R"((Layer "A")(Layer "B")(Link "x"))")}}}, .withScenes = false});
    const auto stranger = created<IDispatch>(CLSID_ZrCollection);
    // Detaching a copy gives the variable a reference of its own, as a getter that replaces the
    // value has to release the old one.
    IDispatch* out = CComPtr(stranger).detach();
    EXPECT_EQ(sheet->getLayers(&out), S_OK);
    EXPECT_EQ(out, stranger.get());

    ASSERT_EQ(sheet->createScene(Host::makeSceneHost().get()), S_OK);
    ASSERT_EQ(sheet.load(), S_OK);
    std::vector<std::int32_t> counts;
    for (const auto getter : {&ZrEVarnSection::getLayers, &ZrEVarnSection::getLinks, &ZrEVarnSection::getObjectNodes}) {
        // The same variable goes through all three getters, and only the last answer is released
        // below. A getter that overwrote the pointer without releasing it would leave an object
        // behind, and OpenPackage would fail the test.
        EXPECT_EQ((sheet.sheet().*getter)(&out), S_OK);
        counts.push_back(countOf(queryInterface<IZrCollection>(out).get()));
    }
    out->Release();
    EXPECT_THAT(counts, ElementsAre(2, 1, 0));
}

TEST(SheetTest, ThereIsOneSceneAtATimeAndANewOneIsLoadedAnew)
{
    // Declared before the package, so that it outlives the scene that is made with it.
    KT_Class_Factory factory;
    OpenPackage sheet({graphics("plan", "")});
    ASSERT_EQ(sheet.load(), S_OK);
    // A scene exists already, so this succeeds without replacing it: the loaded stream is still
    // there.
    EXPECT_EQ(sheet->createScene(Host::makeSceneHost().get()), S_OK);
    EXPECT_EQ(sheet.contents().streams.size(), 1U);

    EXPECT_EQ(sheet->createSceneWithFactory(nullptr), E_FAIL);
    EXPECT_EQ(sheet->createSceneWithFactory(&factory), S_OK);
    // The scene made with the factory took the place of the loaded one and starts empty, so the
    // sheet has to be loaded again.
    EXPECT_FALSE(valueOf(sheet.sheet(), &ZrSection::isLoaded));
    ASSERT_EQ(sheet.load(), S_OK);
    EXPECT_EQ(sheet.contents().streams.size(), 1U);

    EXPECT_EQ(sheet->destroyScene(), S_OK);
    // S_FALSE says that there was no scene to destroy or clear.
    EXPECT_EQ(sheet->destroyScene(), S_FALSE);
    EXPECT_EQ(sheet->clearScene(), S_FALSE);
    // A paper is a COM object but no scene host, so it is refused.
    EXPECT_EQ(sheet->createScene(created<IUnknown>(CLSID_ZrPaper).get()), E_FAIL);
}

TEST(SheetTest, ASceneThatCannotBeCreatedIsNotKept)
{
    // No page-object class is served here, so there is no bag for the scene to fill.
    const std::unique_ptr<ZrEVarnSection> sheet(ZrEVarnSection::create(false));
    const auto host = Host::makeSceneHost();
    EXPECT_TRUE(FAILED(sheet->createScene(host.get())));
    // If the first attempt had left a scene behind, this one would succeed, as createScene does
    // when there is a scene already.
    EXPECT_TRUE(FAILED(sheet->createScene(host.get())));
    EXPECT_EQ(sheet->destroyScene(), S_FALSE);
}

TEST(SheetTest, NothingCrashesAfterRelease)
{
    KT_Class_Factory factory;
    OpenPackage sheet({graphics("plan", "(Node 1 0 0 1 1)"), objects("plan", instance("Door", "1"))});
    ASSERT_EQ(sheet.load(), S_OK);
    // Released twice on purpose: the second call finds nothing left and still succeeds.
    EXPECT_EQ(sheet->release(), S_OK);
    EXPECT_EQ(sheet->release(), S_OK);

    CComPtr<IZrPaper> paper;
    CComPtr<IDispatch> layers;
    CComVariant scene;
    const GVZString parameter = u"instance,plan,1";
    std::set<Observable*> found;
    EXPECT_EQ(sheet->getPaper(paper.put()), E_FAIL);
    // As before a first scene, the getter succeeds and writes nothing.
    EXPECT_EQ(sheet->getLayers(layers.put()), S_OK);
    EXPECT_EQ(sheet->getSceneVariant(&scene), E_FAIL);
    EXPECT_EQ(sheet->getObservableCache(), nullptr);
    EXPECT_FALSE(sheet->findObservablesFromParam(&parameter, &found));
    EXPECT_EQ(sheet.load(), E_FAIL);
    // The results from here on are not checked. The calls only have to come back, even when a
    // scene is made again on a released sheet.
    sheet->buildInstanceTrees();
    sheet->createSceneWithFactory(&factory);
    sheet.load();
    sheet->destroyScene();
}

TEST(SheetTest, ThePaperIsHandedOverOnceWhenAResourceIsReady)
{
    OpenPackage sheet({graphics("plan", "")});
    // The getter's reference is adopted, not counted again, so it is released once.
    const auto paper = CComPtr<IZrPaper>::adopt(valueOf(sheet.sheet(), &ZrEVarnSection::getPaper));
    double width = 0;
    double height = 0;
    paper->GetSize(&width, &height);
    EXPECT_EQ(std::pair(width, height), std::pair(841.0, 594.0));

    const auto color = paper.as<IZrPaperColor>();
    std::int32_t delivered = 0;
    color->get_Delivered(&delivered);
    // Delivery of the package has already handed the paper over. Setting the mark back to 0 shows
    // whether a further ready message does it again; it stays 0.
    EXPECT_EQ(delivered, 1);
    color->put_Delivered(0);
    sheet.document().dispatch(GVZAppEVarnResourceReadyMessage(sheet->getToolkitSection(), &sheet.resource(u"plan")));
    color->get_Delivered(&delivered);
    EXPECT_EQ(delivered, 0);
}

TEST(SheetTest, AToolkitExceptionFromThePaperBecomesADocumentError)
{
    struct RefusingPaper : ComObject<IZrPaper, IZrPaperSetup>
    {
        HRESULT GetSize(double*, double*) override { return E_NOTIMPL; }
        HRESULT get_Color(COLORREF*) override { return E_NOTIMPL; }
        HRESULT SetPackagePaper(VARIANT) override { throw GVZOverflowException(u"Too wide"); }
    };
    OpenPackage package({graphics("plan", "")});
    // Registered after the package is open, so that only the sheet created below gets the refusing
    // paper.
    const ClassRegistration papers(CLSID_ZrPaper, [] { return makeComObject<RefusingPaper>().as<IUnknown>(); });
    const std::unique_ptr<ZrEVarnSection> sheet(ZrEVarnSection::create(false));
    sheet->bind(package->getToolkitSection());
    package.note<DocumentErrorMessage>(
        [](auto& error) { return std::to_string(error.level) + " " + error.detail->text.toUTF8(); }, sheet.get());

    GVZAppEVarnResourceReadyMessage ready(sheet->getToolkitSection(), nullptr);
    // Calls this sheet's own handler directly, so the package's other sheet plays no part. The
    // exception must not come out of handle(); the error names its class and leaves out "Too
    // wide".
    handlerOf<GVZAppEVarnResourceReadyMessage>(*sheet)->handle(ready);
    EXPECT_THAT(package.heard(), ElementsAre("2 1 : 28 : GVZOverflowException"));
}

} // namespace
