/*
 * Exercises how a document orders, owns and lets go of its sections, and how deliveries end when a
 * handler steps in. The fixture's sections append their names to a shared string when they are
 * destroyed, so a test can read off what was deleted and in which order. Sections, documents and
 * the toolkit sections in the manifest can each go first, and the tests check that the others then
 * hold no stale pointer or registration. The later tests let a listener deliver, remove or delete
 * something in the middle of a delivery.
 */
#include "OpenPackage.h"
#include "support/Expectations.h"
#include "support/Listener.h"

namespace GVZApplicationFramework {
namespace {

using namespace TestSupport;

/// A section whose type is its name, and which tells of its end.
struct Named : GVZAppSection
{
    // The string is held by reference and written to in the destructor, so it must outlive the
    // section.
    Named(const GVZString& name, GVZString& deletions) : GVZAppSection(name), deleted(deletions) {}
    ~Named() override { deleted.append(getType()); }

    GVZString& deleted;
};

class DocumentTest : public testing::Test
{
protected:
    // The section stays with the unique_ptr until addSection has returned. If that call throws,
    // the section is deleted here, and otherwise ownership passes to the document.
    GVZAppSection* add(const GVZString& name, GVZAppSection* reference, bool after)
    {
        auto section = std::make_unique<Named>(name, deleted);
        document->addSection(section.get(), reference, after);
        return section.release();
    }

    GVZString order() const
    {
        GVZString names;
        for (const auto* section : each(std::make_unique<GVZAppDocument::_SectionIterator>(document->sections())))
            names.append(section->getType());
        return names;
    }

    // Declared before the package, and so destroyed after it, because sections that die with the
    // package's document still append to this string.
    GVZString deleted;
    OpenPackage package{PackageBuilder().section({.name = "s"}).section({.name = "t"}), true};
    // A reference to the package's own pointer, so resetting it in a test destroys the document
    // that the package uses.
    std::unique_ptr<Host::Document>& document = package.document;
};

TEST_F(DocumentTest, KeepsSectionsInTheOrderAskedFor)
{
    GVZAppDocument::_SectionIterator iterator(document->sections());
    EXPECT_FALSE(iterator.next());
    EXPECT_EQ(thrownBy([&] { iterator.get(); }), "GVZDoesNotExistException: No more elements");

    // Without a reference section, false puts the new one at the front and true at the end. The
    // list grows as c, ac, ace, abce, abcde.
    GVZAppSection* c = add(u"c", nullptr, false);
    GVZAppSection* a = add(u"a", nullptr, false);
    add(u"e", nullptr, true);
    add(u"b", c, false);
    add(u"d", c, true);
    EXPECT_EQ(order(), u"abcde");

    document->addSection(document->removeSection(c), a, false);
    EXPECT_EQ(order(), u"cabde");
    // The iterator was made while the document was empty. After a reset it starts at the section
    // that is first now.
    iterator.reset();
    EXPECT_EQ(iterator.get(), c);

    // Section a is added again without being removed, so it is listed twice. The deletions below
    // name it once, which shows that a repeated entry does not lead to a second delete.
    document->addSection(a, nullptr, true);
    EXPECT_EQ(order(), u"cabdea");
    document.reset();
    EXPECT_EQ(deleted, u"cabde");
}

TEST_F(DocumentTest, ARemovedSectionIsTheCallers)
{
    // The removed section belongs to this pointer from here on, and it also serves below as a
    // section that is not in the document.
    const std::unique_ptr<GVZAppSection> removed(document->removeSection(add(u"r", nullptr, true)));
    EXPECT_EQ(thrownBy([&] { document->removeSection(removed.get()); }),
              "GVZDoesNotExistException: Section not in document");
    EXPECT_EQ(thrownBy([&] { add(u"x", removed.get(), true); }),
              "GVZDoesNotExistException: Reference section does not belong to this document");
    EXPECT_EQ(thrownBy([&] { document->addSection(nullptr); }),
              "GVZInvalidArgumentException: Section must be provided");

    document.reset();
    // The x comes from the failed add above, which deleted its section when addSection threw. The
    // r is missing because the document no longer owned that section.
    EXPECT_EQ(deleted, u"x");
    EXPECT_EQ(removed->owner(), nullptr);
}

TEST_F(DocumentTest, ASectionThatGoesFirstLeavesNothingBehind)
{
    struct WithOwnHandler : GVZAppEVarnSection, ZrEVarnSectionUnavailableMessage::Handler
    {
        using GVZAppEVarnSection::handle;
        // Declaring this overload would hide the inherited handle functions, which is why the
        // using declaration brings them back into view.
        ResponsePtr handle(ZrEVarnSectionUnavailableMessage&) override
        {
            return refusal<ZrEVarnSectionUnavailableMessage>();
        }
    };
    auto& doomed = package.add<WithOwnHandler, GVZEVarnSection>(u"s");
    auto& survivor = package.addSheet(u"t");
    document->registerMessageHandler(handlerOf<ZrEVarnSectionUnavailableMessage>(doomed));
    // Shows that the extra handler is registered and answers, so that the null response after the
    // deletion means something.
    ASSERT_TRUE(refuses(document->ask(ZrEVarnSectionUnavailableMessage(&doomed))));

    // The section is deleted directly while the document still lists it and holds its handlers, so
    // its destructor has to undo both.
    delete &doomed;
    EXPECT_EQ(document->ask(ZrEVarnSectionUnavailableMessage(&survivor)), nullptr);
    // Announcing and delivering make the document work with its remaining sections, where a
    // leftover pointer to the deleted one would be used.
    document->announce(package.manifest);
    package.deliver(survivor);
    EXPECT_THAT(document->sections(), testing::ElementsAre(&survivor));
    EXPECT_EQ(package.manifest->findSectionByName(u"s"), nullptr);
}

TEST_F(DocumentTest, ASectionOutlivesTheDocumentsThatItWasAttachedTo)
{
    GVZAppEVarnSection sheet;
    int heard = 0;
    Listener<GVZAppDocumentReadyMessage> opened(sheet, [&](auto&) { ++heard; });
    auto second = std::make_unique<Host::Document>(package.reader);

    sheet.associateDocument(document.get(), nullptr);
    // Associating with the same document again must not register the handlers twice, or the
    // announcement would be heard twice.
    sheet.associateDocument(document.get(), nullptr);
    document->announce(nullptr);
    EXPECT_EQ(heard, 1);

    // Moving to the second document ends the registration with the first, so the count stays at 1
    // when the first announces again.
    sheet.associateDocument(second.get(), nullptr);
    document->announce(nullptr);
    EXPECT_EQ(heard, 1);
    document.reset();
    // The end of the former document must not clear the association with the present one.
    EXPECT_EQ(sheet.getDocument(), second.get());

    second.reset();
    EXPECT_EQ(sheet.getDocument(), nullptr);
    EXPECT_EQ(sheet.ask(GVZAppSectionReadyMessage(&sheet)), nullptr);
}

TEST(HostDocumentTest, ASectionDeliveredFromAHandlerAnswersOnlyForItself)
{
    const auto note = [](const std::string& href) { return PackageBuilder::Resource{"note", "text/xml", href, "n"}; };
    OpenPackage package(PackageBuilder()
                            .section({.name = "s", .resources = {note("s/a")}})
                            .section({.name = "t", .resources = {note("t/a")}}),
                        true);
    auto& held = package.addSheet(u"s");
    auto& other = package.addSheet(u"t");
    package.document->announce(package.manifest);

    // The host holds the first sheet back, and delivers the second while it does.
    bool otherReady = false;
    // The inner delivery runs to its end before the outer one gets its refusal. Each must return
    // its own result: true for the inner and false for the outer.
    Listener<GVZAppResourceReadyMessage> holding(held, [&](auto&) {
        otherReady = package.deliver(other);
        return refusal<GVZAppResourceReadyMessage>();
    });
    EXPECT_FALSE(package.deliver(held));
    EXPECT_TRUE(otherReady);
}

TEST(HostDocumentTest, ADeliveryEndsWhenAHandlerDeletesTheToolkitSection)
{
    OpenPackage package(PackageBuilder().section({.name = "s",
                                                  .descriptor = R"(<eVarn:Page xmlns:eVarn="GVZ-eVarn:1.2" name="s"/>)",
                                                  .resources = {{"note", "text/xml", "s/a", "n"}}}),
                        true);
    auto& sheet = package.addSheet(u"s");
    package.document->announce(package.manifest);

    const ToolkitSectionDeleter<GVZAppEVarnSectionDescriptorAvailableMessage> host(sheet);
    EXPECT_FALSE(package.document->deliver(sheet));
    // The sheet's pointer is cleared when its toolkit section goes, so it does not dangle after
    // the delivery has been broken off.
    EXPECT_EQ(sheet.getToolkitSection(), nullptr);
}

TEST_F(DocumentTest, ASectionDeletesOnlyTheToolkitSectionThatItOwns)
{
    GVZSection* s = package.manifest->findSectionByName(u"s");
    GVZSection* t = package.manifest->findSectionByName(u"t");
    auto first = std::make_unique<GVZAppEVarnSection>();
    auto second = std::make_unique<GVZAppEVarnSection>();
    GVZAppEVarnSection third;
    // Several sections are bound to s in turn, and the second one twice. Binding again to the same
    // toolkit section must not delete it.
    for (GVZAppSection* section : {first.get(), &third, second.get(), second.get()})
        section->bind(s);

    // The first section no longer owns s, so its end leaves s in place for the others.
    first.reset();
    EXPECT_EQ(third.getToolkitSection(), s);
    // Binding to t makes the second section give up s, which it owned. That deletes s, clears the
    // third section's pointer and takes s out of the manifest.
    second->bind(t);
    EXPECT_EQ(third.getToolkitSection(), nullptr);
    EXPECT_EQ(package.manifest->findSectionByName(u"s"), nullptr);
}

TEST(DocumentServing, EachServedSectionHearsOfItsGlobalSectionThoughOneLeavesMeanwhile)
{
    const auto descriptor = [](const std::string& kind) {
        return "<eVarn:" + kind + R"( xmlns:eVarn="GVZ-eVarn:1.2" name="Read"><Resources/></eVarn:)" + kind + ">";
    };
    OpenPackage package(
        PackageBuilder()
            .section({.type = "com.brenmoor.gvz.eVarnGlobal", .name = "g", .descriptor = descriptor("Global")})
            .section({.name = "one", .descriptor = descriptor("Page")})
            .section({.name = "two", .descriptor = descriptor("Page")}),
        true);
    auto& shared = package.addGlobal(u"g");
    auto& one = package.addSheet(u"one");
    auto& two = package.addSheet(u"two");

    std::vector<std::string> heard;
    // Takes over the section that its own listener removes, so it stays alive while the handler
    // runs. It is declared before the listeners, which are therefore destroyed before the section
    // they listen to.
    std::unique_ptr<GVZAppSection> handedBack;
    Listener<GVZAppEVarnGlobalSectionReadyMessage> leaving(one, [&](auto&) {
        heard.push_back("one");
        handedBack.reset(package.document->removeSection(&one));
    });
    Listener<GVZAppEVarnGlobalSectionReadyMessage> staying(two, [&](auto&) { heard.push_back("two"); });

    package.document->announce(package.manifest);
    EXPECT_TRUE(package.deliver(shared));
    // The list shrinks while the sections are being served, and the one that follows must not be
    // skipped because of it.
    EXPECT_THAT(heard, testing::ElementsAre("one", "two"));
    EXPECT_THAT(package.document->sections(), testing::ElementsAre(&shared, &two));
}

} // namespace
} // namespace GVZApplicationFramework
