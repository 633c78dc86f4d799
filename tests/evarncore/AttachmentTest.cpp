/*
 * Checks how sheets and the global section are bound to a document: attaching, detaching, their
 * order, and the handlers that the relays add and remove. Most tests open a package, note the
 * messages of interest and compare what heard() returns with the calls made. The relay tests take
 * handlers away by hand and put them back before the package is destroyed.
 */
#include "evarncore/OpenPackage.h"
#include "evarncore/messages/SectionMessages.h"
#include "gvz/package/Bookmark.h"
#include "gvz/package/Section.h"
#include "pageobjects/Document.h"
#include "support/FakePackageReader.h"

using namespace TestSupport;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

TEST(AttachmentTest, TheHostCanRefuseOrFailBothAttachingAndDetaching)
{
    OpenPackage sheet({graphics("plan", "")});
    // Both handlers call through this one variable, so assigning to it changes the host's answer
    // to attaching and detaching alike.
    std::function<ResponsePtr()> respond = [] { return nullptr; };
    sheet.on<GVZAppSectionReadyMessage>([&](auto&) { return respond(); });
    sheet.on<ZrSectionUnavailableMessage>([&](auto&) { return respond(); });
    // The braces fix the order: first the detach, then the attach.
    const auto results = [&] { return std::vector{sheet->detach(), sheet->attach(&sheet.document())}; };

    EXPECT_THAT(results(), ElementsAre(S_OK, S_OK));
    respond = refusal<GVZAppSectionReadyMessage>;
    EXPECT_THAT(results(), ElementsAre(E_ABORT, E_ABORT));
    // The return type must be spelled out, as a body that only throws would be deduced as void.
    respond = []() -> ResponsePtr { throw std::bad_alloc(); };
    EXPECT_THAT(results(), ElementsAre(E_FAIL, E_FAIL));
    // The handlers refer to respond, which is declared after the sheet and so would be destroyed
    // before it. The sheet has to go while respond still exists.
    sheet.destroySheet();
}

TEST(AttachmentTest, AViewersDocumentHearsOfEachAttach)
{
    struct ViewerDocument : Host::Document, ZrDocument
    {
        using Document::Document;
        void onSectionAttached(GVZAppSection* section) override { attached.push_back(section); }
        std::vector<GVZAppSection*> attached;
    };
    FakePackageReader package;
    ViewerDocument document(package);
    const std::unique_ptr<ZrEVarnSection> sheet(ZrEVarnSection::create(false));

    // A sheet that has no document yet can be detached without an error.
    EXPECT_EQ(sheet->detach(), S_OK);
    EXPECT_EQ(sheet->attach(&document), S_OK);
    // Attaching to the same document again is reported again, hence the two equal entries below.
    EXPECT_EQ(sheet->attach(&document), S_OK);
    EXPECT_THAT(document.attached, ElementsAre(sheet->getAppSection(), sheet->getAppSection()));
}

TEST(AttachmentTest, ASheetMovesInFrontOfTheFirstThatIsNotBelowIt)
{
    const struct
    {
        std::size_t sheet;
        double plotOrder;
        // The last digits of the sheets' names, in document order. The fourth sheet at 2.0000005
        // counts as level with the second and goes in front of it, giving 1423; at 2.00001 it is
        // above the second and goes in front of the third, giving 1243.
        const char* order;
    } cases[] = {{3, 2.0000005, "1423"}, {3, 2.00001, "1243"}, {0, 9, "2341"}, {2, 0, "3124"}, {1, 2, "1234"}};
    for (const auto& row : cases) {
        OpenPackage package({.sheets = std::vector<SectionText>(4)});
        EXPECT_EQ(package.sheet(row.sheet).reorderInDocument(row.plotOrder), S_OK);
        std::string order;
        for (const GVZAppSection* section : package.document().sections())
            order += section->getToolkitSection()->name().toUTF8().back();
        EXPECT_EQ(order, row.order);
        // The comparison has a tolerance, but the plot order is stored exactly as given.
        EXPECT_EQ(package.sheet(row.sheet).getToolkitSection()->plotOrder(), row.plotOrder);
    }

    OpenPackage package({.sheets = std::vector<SectionText>(1)});
    const std::unique_ptr<ZrEVarnSection> unbound(ZrEVarnSection::create(false));
    EXPECT_EQ(unbound->reorderInDocument(1), E_FAIL);
    ASSERT_EQ(unbound->attach(&package.document()), S_OK);
    // Being attached is not enough for a sheet that was created apart from the package.
    EXPECT_EQ(unbound->reorderInDocument(1), E_FAIL);
}

TEST(RelayTest, OnlyTheSheetsOfALastingDocumentHearThatTheyAreReady)
{
    for (const bool temporary : {false, true}) {
        OpenPackage sheet({.sheets = {{{graphics("plan", "")}}}, .temporaryDocument = temporary});
        // S_OK comes only from the first call for a temporary document. For a lasting one even
        // that call gives S_FALSE.
        EXPECT_EQ(sheet->registerGraphicResources(), temporary ? S_OK : S_FALSE);
        EXPECT_EQ(sheet->registerGraphicResources(), S_FALSE);
    }
}

TEST(RelayTest, ADetachReachesTheSectionInItsOwnFormUntilItIsUnregistered)
{
    OpenPackage package({.sheets = {{}}, .global = SectionText{}});
    package.note<ZrEVarnSectionUnavailableMessage>([](auto&) { return "sheet"; });
    package.note<ZrEVarnGlobalSectionUnavailableMessage>([](auto&) { return "global"; }, &package.document());
    package->detach();
    package.global().detach();
    EXPECT_THAT(package.heard(), ElementsAre("sheet", "global"));

    ZrEVarnSection::MessageRelay relay;
    relay.unregisterMessageHandlers(package.sheet());
    package->detach();
    // heard() hands over its list and starts anew, so this sees only the second detach, which no
    // longer reaches the section.
    EXPECT_THAT(package.heard(), IsEmpty());
    relay.registerMessageHandlers(package.sheet());
}

TEST(RelayTest, OnlyTheSheetRelaysInsistOnTheirKindOfSection)
{
    OpenPackage package({.sheets = {{}}, .global = SectionText{}});
    // Both sheet relays refuse the global section with the same words.
    const char* complaint = "GVZTypeMismatchException: Section provided is not an EVarnResourceFound message handler";
    EXPECT_EQ(thrownBy([&] { ZrEVarnSection::MessageRelay().unregisterMessageHandlers(package.global()); }), complaint);
    EXPECT_EQ(thrownBy([&] { ZrEVarnSection::TempDocMessageRelay().unregisterMessageHandlers(package.global()); }),
              complaint);

    GVZAppSection plain(u"other");
    // A plain section without a document is accepted even by the sheets' relay.
    EXPECT_EQ(thrownBy([&] { ZrEVarnSection::MessageRelay().unregisterMessageHandlers(plain); }), "nothing");
    plain.associateDocument(&package.document(), nullptr);
    // With a document, the global section's relay still accepts a section that is not a global
    // one.
    EXPECT_EQ(thrownBy([&] { ZrEVarnGlobalSection::MessageRelay().unregisterMessageHandlers(plain); }), "nothing");

    // The refused attempts took none of its handlers away.
    EXPECT_EQ(thrownBy([&] { ZrEVarnGlobalSection::MessageRelay().unregisterMessageHandlers(package.global()); }),
              "nothing");
    package.document().registerHandlers(package.global());
}

TEST(GlobalSectionTest, OffersItsPropertiesAndItsBookmarksIfItHasAny)
{
    for (const std::string bookmarks : {"<Bookmark name='root'><Bookmark name='Plans'/></Bookmark>", ""}) {
        // Delivery is held back so that the handler is in place before the bookmarks are
        // announced.
        OpenPackage package(
            {.sheets = {}, .global = SectionText{{}, property("Client", "Ann"), bookmarks}, .delivered = false});
        package.note<BookmarksFoundMessage>([](auto& found) { return found.bookmark->name().toUTF8(); },
                                            &package.global());
        package.deliver();
        // One message with the root, and none for the nested bookmark; without bookmarks there is
        // no message at all.
        EXPECT_EQ(package.heard(), std::vector<std::string>(bookmarks.empty() ? 0 : 1, "root"));

        ZrBaseSection::PropertyIterator* properties = nullptr;
        ASSERT_EQ(package.global().getProperties(&properties), S_OK);
        // The caller owns the iterator, so the unique_ptr releases it at the end of the statement.
        EXPECT_EQ(std::unique_ptr<ZrBaseSection::PropertyIterator>(properties)->value()->value(), u"Ann");
    }
}

} // namespace
