/*
 * Feeds a sheet's receiver the calls that come during a load or a drawing, and checks which
 * messages the sheet sends on. A test opens a package, registers note() for the message classes it
 * cares about, calls the receiver and then compares heard(), which hands over the notes in order
 * and empties the list. Progress takes two steps: OnProgress only leaves a count with the sheet,
 * and notifySectionProgress turns it into a percentage of the resources' total size.
 */
#include "evarncore/OpenPackage.h"
#include "evarncore/messages/DisablePageCacheMessage.h"
#include "evarncore/messages/LoadMessages.h"
#include "evarncore/messages/ProblemMessages.h"
#include "evarncore/messages/SectionMessages.h"
#include "evarncore/sheet/ZrEVarnSectionImp.h"
#include "gvz/package/Section.h"

using namespace TestSupport;
using testing::ElementsAre;

namespace {

// The cast is to a reference, so a sheet of another class makes it throw std::bad_cast instead of
// yielding null.
EVarnSectionReceiver receiverOf(OpenPackage& package)
{
    return EVarnSectionReceiver(dynamic_cast<ZrEVarnSectionImp&>(package.sheet()));
}

// The text runs level, origin, code, detail. An error shows level 0 and a warning level 1, so "1 2
// 13 integer 5" is a warning with code 13.
std::string describe(const ProblemMessage& problem)
{
    const std::string head =
        std::to_string(problem.level) + " " + std::to_string(problem.origin) + " " + std::to_string(problem.code) + " ";
    if (!problem.detail)
        return head + "none";
    switch (problem.detail->kind) {
    case MessageTextDetail::Kind::kInteger:
        return head + "integer " + std::to_string(problem.detail->integer);
    case MessageTextDetail::Kind::kDouble:
        return head + "double " + std::to_string(problem.detail->real);
    case MessageTextDetail::Kind::kPointer:
        // Reads the pointer as a null-terminated char string, so a test may pass only such text by
        // reference.
        return head + "pointer to " + static_cast<const char*>(problem.detail->pointer);
    case MessageTextDetail::Kind::kText:
        break;
    }
    return head + problem.detail->text.toUTF8();
}

// Only a float detail with error 13 or warning 23 turns into version text here. The same two codes
// swapped, with a text or an integer, keep their detail as it is.
TEST(ReceiverTest, ProblemsKeepTheirDetailUnlessItIsAStreamVersion)
{
    OpenPackage sheet({graphics("plan", "")});
    sheet.note<EVarnErrorMessage>(describe);
    sheet.note<EVarnWarningMessage>(describe);
    EVarnSectionReceiver receiver = receiverOf(sheet);
    char text[] = "text";
    CComVariant yes;
    yes.vt = VT_BOOL;
    // VARIANT_TRUE is -1, hence the "integer -1" expected below.
    yes.boolVal = VARIANT_TRUE;

    receiver.OnError(13, CComVariant(7.5F));
    receiver.OnWarning(23, CComVariant(6.5F));
    receiver.OnError(23, CComVariant(u"why"));
    receiver.OnWarning(13, CComVariant(5));
    receiver.OnError(1, CComVariant(0.5));
    receiver.OnError(1, yes);
    receiver.OnError(1, CComVariant::byReference(text));
    receiver.OnError(1, CComVariant());
    EXPECT_THAT(sheet.heard(),
                ElementsAre("0 2 13 K2Dv7.50 > 06.01", "1 2 23 K2Dv6.50 > 06.01", "0 2 23 why", "1 2 13 integer 5",
                            "0 2 1 double 0.500000", "0 2 1 integer -1", "0 2 1 pointer to text", "0 2 1 none"));
}

TEST(ReceiverTest, ProgressIsRoundedUpAndStaysWithinBounds)
{
    // The two contents make a total of 200 bytes, so one byte is half a percent: a count of 1
    // gives 1, 100 gives 50, 101 gives 51, and the largest count stops at 100.
    OpenPackage sheet({graphics("a", std::string(150, ' ')), graphics("b", std::string(50, ' '))});
    sheet.note<SectionProgressMessage>([](auto& progress) { return std::to_string(progress.percent); });
    const auto ask = [&](std::uint32_t count) {
        // The receiver is gone before the sheet is asked, so the count has to be kept outside it.
        receiverOf(sheet).OnProgress(count);
        EXPECT_EQ(sheet->notifySectionProgress(), S_OK);
    };

    // Before any load a count of 10 still reports 0.
    ask(10);
    ASSERT_EQ(sheet.load(), S_OK);
    sheet->notifySectionProgress();
    for (const std::uint32_t count : {0U, 1U, 100U, 101U, 0xFFFFFFFFU})
        ask(count);
    EXPECT_THAT(sheet.heard(), ElementsAre("0", "100", "0", "1", "50", "51", "100"));
}

TEST(ReceiverTest, ClaimedSizesThatPassTheLargestNumberTogetherLeaveTheTotalLarge)
{
    // Together the claims pass 2^64 by 100 bytes, which a total that wrapped would take for the whole page.
    ResourceText first = graphics("a", std::string(150, ' '));
    // This is 2^63, and the second claim is 2^63 + 100. With a wrapped total of 100, the 50 bytes
    // below would read as 50 percent; against the real total they are a tiny fraction, rounded up
    // to 1.
    first.claimedSize = "9223372036854775808";
    ResourceText second = graphics("b", std::string(50, ' '));
    second.claimedSize = "9223372036854775908";
    OpenPackage sheet({first, second});
    ASSERT_EQ(sheet.load(), S_OK);

    sheet.note<SectionProgressMessage>([](auto& progress) { return std::to_string(progress.percent); });
    receiverOf(sheet).OnProgress(50);
    EXPECT_EQ(sheet->notifySectionProgress(), S_OK);
    EXPECT_THAT(sheet.heard(), ElementsAre("1"));
}

// Both rows end their first load with progress made, one at the end and one on reaching "b". The
// second load must report 0 when it begins and 100 when it is done.
TEST(ReceiverTest, ALoadStartsFromNoProgressWhateverTheOneBeforeReached)
{
    const struct
    {
        const char* name;
        bool stopAtSecond;
        HRESULT first;
    } cases[] = {{"after a complete load, once its scene is cleared", false, S_OK},
                 {"after a load that was stopped halfway", true, E_ABORT}};
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        OpenPackage sheet({graphics("a", std::string(150, ' ')), graphics("b", std::string(50, ' '))});
        bool stop = row.stopAtSecond;
        sheet.on<ResourceLoadBeginMessage>([&](ResourceLoadBeginMessage& message) -> ResponsePtr {
            // A null response lets the load go on; kStop for "b" ends it with E_ABORT after "a"
            // has been taken.
            if (!stop || message.resource->objectID() != u"b")
                return nullptr;
            auto response = std::make_unique<GVZAppResourceAvailableMessage::Response>();
            response->status = GVZAppMessage::Response::kStop;
            return response;
        });
        ASSERT_EQ(sheet.load(), row.first);
        sheet->clearScene();

        // The handler holds this variable by reference, so clearing it lets the second load pass
        // "b".
        stop = false;
        // Registered after the first load, so that only the second one is heard.
        sheet.on<SectionLoadBeginMessage>([&](auto&) { sheet->notifySectionProgress(); });
        sheet.note<SectionProgressMessage>([](auto& progress) { return std::to_string(progress.percent); });
        ASSERT_EQ(sheet.load(), S_OK);
        sheet->notifySectionProgress();
        EXPECT_THAT(sheet.heard(), ElementsAre("0", "100"));
    }
}

TEST(ReceiverTest, ClassicPropertiesCountOnlyForAClassicSheet)
{
    for (const bool classic : {true, false}) {
        // The arguments of Property are name, value, category, type and units. "Old" is in the
        // category "Classic" and is dropped by a sheet that is not classic, without a message; "n"
        // is added either way, which makes two messages or one.
        OpenPackage sheet(
            {.sheets = {{{graphics("plan", R"((Property "Old" "1" "Classic")(Property "n" "v" "c" "t" "u"))")},
                         classic ? property("_From_Classic", "1", "hidden") : ""}}});
        sheet.note<SectionPropertiesChangedMessage>([](auto&) { return "changed"; });
        ASSERT_EQ(sheet.load(), S_OK);

        EXPECT_EQ(sheet.heard().size(), classic ? 2U : 1U);
        EXPECT_EQ(sheet->getToolkitSection()->findProperty(u"Old", u"Classic") != nullptr, classic);
        const GVZProperty* added = sheet->getToolkitSection()->findProperty(u"n", u"c");
        ASSERT_NE(added, nullptr);
        EXPECT_EQ(added->value() + added->type() + added->units(), u"vtu");
    }
}

TEST(ReceiverTest, ReportsOfTheSceneNameTheirSheet)
{
    OpenPackage sheet({graphics("plan", "")});
    const std::uint32_t token = *sheet->getToken();
    sheet.note<LayerChangedMessage>([&](auto& layer) {
        EXPECT_EQ(layer.token, token);
        return layer.name.toUTF8() + (layer.visible ? " on" : " off");
    });
    sheet.note<BeginDrawMessage>([&](auto& draw) {
        // The drawing messages carry the section itself, while the layer and page cache messages
        // carry its token.
        EXPECT_EQ(draw.section, &sheet.sheet());
        return std::to_string(draw.value) +
               testing::PrintToString(std::vector{draw.left, draw.right, draw.top, draw.bottom});
    });
    sheet.note<EndDrawMessage>([](auto& draw) { return "end " + std::to_string(draw.value); });
    sheet.note<DisablePageCacheMessage>([](auto& message) { return std::to_string(message.token()); });

    EVarnSectionReceiver receiver = receiverOf(sheet);
    // The rectangle goes left, top, right, bottom, but the note prints left, right, top, bottom,
    // hence 1, 3, 2, 4. Four different numbers show up any mix-up of the sides; a null area comes
    // out as zeros.
    const EVarnRect area{.left = 1, .top = 2, .right = 3, .bottom = 4};
    receiver.OnLayerChanged(bstr(u"Walls").get(), false);
    receiver.OnBeginDraw(7, &area);
    receiver.OnBeginDraw(8, nullptr);
    receiver.OnEndDraw(8);
    receiver.OnDisablePageCache();
    EXPECT_THAT(sheet.heard(),
                ElementsAre("Walls off", "7{ 1, 3, 2, 4 }", "8{ 0, 0, 0, 0 }", "end 8", std::to_string(token)));
}

} // namespace
