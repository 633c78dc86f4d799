/*
 * Checks a property's XML and its dealings with owners, then the same duties once its contents can
 * move to a paging store and back. Except for the death test, the paged tests install a
 * `PagingSpy`, whose limits decide how much stays in memory and which can count loads, show the
 * last record written or be made to fail. Creating or reading one property can push another out,
 * so the order of statements decides what is in memory at each check. Owners are `ListeningOwner`
 * objects, which collect what they are told in `heard`.
 */
#include "Elements.h"
#include "gvz/package/utility/PropertyContainer.h"
#include "gvzcore/ansi/NumberText.h"
#include "support/Paging.h"

#include <cstring>
#include <iostream>
#include <thread>

using namespace GVZToolkit;
using namespace TestSupport;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

/// With limits of 0, sends every other property to the store.
void pageOutOthers()
{
    GVZProperty().name();
}

/// A host's static object, which is older than the paging store and still uses it in its destructor.
struct HostStatic
{
    ~HostStatic()
    {
        // The container is empty in a process that never filled it, so only the child of the death
        // test prints anything here.
        if (properties.propertyCount() != 0)
            std::cerr << "at exit: " << properties.findProperty(u"0")->value().toUTF8();
    }

    GVZPropertyContainer properties;
} hostStatic;

} // namespace

TEST(Property, RefusesAnEmptyExtraAttributeAndKeepsWhatCameBefore)
{
    GVZProperty property;
    // Attributes are taken in document order: the name and `x:a` are in place when the empty `x:b`
    // throws, and `value` behind it is never reached. The empty `units` raises nothing.
    EXPECT_EQ(thrownBy([&] { readRoot(property, R"(<e name="n" units="" x:a="1" x:b="" value="v"/>)"); }),
              "GVZInvalidArgumentException: Attribute name and value parameters must be provided.");
    EXPECT_EQ(writtenXml(property, 0), R"(<Property name="n" x:a="1"/>)");
}

TEST(Property, TellsItsOwnersOfChangesAndOfItsEnd)
{
    // Declared outside the block, so that the owners still exist to hear "deleted" when the
    // property ends at the inner brace.
    ListeningOwner replaced, forgotten, remembered, removed, primary;
    {
        GVZProperty property(u"n", u"v");
        property.own(forgotten);
        EXPECT_FALSE(property.disown(primary, true));
        // The flag decides what a former primary owner remains. With true, `forgotten` hears of
        // the change and nothing later; with false, `remembered` stays an owner and hears of the
        // deletion too.
        EXPECT_TRUE(property.disown(forgotten, true));
        EXPECT_EQ(property.owner(), nullptr);
        property.own(remembered);
        property.disown(remembered, false);

        property.addOwner(primary);
        property.addOwner(removed);
        property.own(replaced);
        // Taking over tells `replaced`, which remains an owner. Repeating the call tells nobody,
        // and adding `replaced` again does not make it hear "deleted" twice.
        property.own(primary);
        property.own(primary);
        property.addOwner(replaced);
        EXPECT_TRUE(property.removeOwner(removed));
        EXPECT_FALSE(property.removeOwner(primary));

        const GVZProperty copy(property);
        EXPECT_EQ(copy.owner(), nullptr);
    }
    EXPECT_THAT(replaced.heard, ElementsAre("changed", "deleted"));
    EXPECT_THAT(remembered.heard, ElementsAre("changed", "deleted"));
    EXPECT_THAT(forgotten.heard, ElementsAre("changed"));
    EXPECT_THAT(removed.heard, IsEmpty());
    EXPECT_THAT(primary.heard, IsEmpty());
}

TEST(Property, APrimaryOwnerIsToldBeforeItLosesThatRole)
{
    struct : GVZOwner
    {
        // Asks for the owner during the call itself, so the test fails if the property switches
        // owners first and notifies afterwards.
        void notifyOwnerChanged(IGVZOwnable& ownable) override { stillPrimary.push_back(ownable.owner() == this); }
        std::vector<bool> stillPrimary;
    } first, second;
    GVZProperty property;
    property.own(first);
    property.own(second);
    property.disown(second, true);
    EXPECT_THAT(first.stillPrimary, ElementsAre(true));
    EXPECT_THAT(second.stillPrimary, ElementsAre(true));
}

TEST(PagedProperty, OutlivesTheStaticObjectsOfTheHost)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe"); // a new process, with a store of its own
    const auto fillAndExit = [] {
        for (std::size_t i = 0; i < 2 * GVZMemoryManager::kPageOutLimit; ++i)
            hostStatic.properties.addPropertyByValues(decimalText(i), u"from the store");
        // `std::exit` runs the destructors of static objects, which is where `hostStatic` reads
        // its first property back and writes the text matched below.
        std::exit(EXIT_SUCCESS);
    };
    EXPECT_EXIT(fillAndExit(), testing::ExitedWithCode(EXIT_SUCCESS), "at exit: from the store");
}

TEST(PagedProperty, ComesBackWithItsTextsOwnersAndExtraAttributes)
{
    constexpr std::size_t kCount = 3 * GVZMemoryManager::kPageOutLimit;
    // The same string serves as input and expected output, so it must keep to the writer's own
    // form. `a:z` stands before `a:y` to show that extra attributes keep their order and are not
    // sorted.
    const auto attributesOf = [](std::size_t i) {
        const std::string n = std::to_string(i);
        return "name=\"n" + n + "\" value=\"v" + n + R"(" category="c" type="t" units="u" a:z="&#x00E9;" a:y=")" + n +
               R"(" b:x="1")";
    };
    PagingSpy store;
    ListeningOwner primary, watcher;
    std::vector<std::unique_ptr<GVZProperty>> properties;
    for (std::size_t i = 0; i < kCount; ++i) {
        properties.push_back(withAttributes<GVZProperty>(attributesOf(i)));
        properties.back()->own(primary);
    }
    for (const auto& property : properties)
        property->addOwner(watcher);

    for (std::size_t i = 0; i < kCount; ++i) {
        GVZProperty copy(*properties[i]);
        ASSERT_EQ(writtenXml(copy, 0), "<Property " + attributesOf(i) + "/>");
        ASSERT_EQ(properties[i]->owner(), &primary);
    }
    // Two loops have visited the properties in order of creation, and with three times the limit
    // each visit should need a load: hence at least two for each property.
    EXPECT_GE(store.loads, 2 * kCount);

    properties.clear();
    EXPECT_EQ(watcher.heard.size(), kCount);
    EXPECT_THAT(primary.heard, IsEmpty());
}

TEST(PagedProperty, HasARecordOfHandlesCountsAndTexts)
{
    PagingSpy store(0, 0);
    ListeningOwner owners[3];
    GVZProperty property(u"n", u"v", u"c", u"t", u"u");
    pageOutOthers();
    // Eight fields of 8 bytes: five text handles, the primary owner, and two counts that are still
    // 0.
    EXPECT_EQ(store.lastRecord.size(), 64U);

    // Added as 2, 0, 1 but expected as 0, 1, 2: the record lists owners by address. The primary
    // owner appears both in its own field and in that list.
    property.addOwner(owners[2]);
    property.addOwner(owners[0]);
    property.own(owners[1]);
    // Four UTF-16 units take 8 bytes, so each of these texts fills exactly one field after its
    // length of 8.
    property.addXMLAttribute(GVZXMLNamespace(u"pppp", u"urn:p"), u"nnnn", u"vvvv");
    const auto handle = [](const auto& object) { return reinterpret_cast<std::uint64_t>(&object); };
    // Repeats a character in four 16-bit units: 'p' is 0x70 and gives 0x0070007000700070.
    const auto fourTimes = [](char c) { return 0x0001'0001'0001'0001U * static_cast<unsigned>(c); };
    // clang-format off
    const std::vector<std::uint64_t> expected{
        handle(property.name()), handle(property.category()), handle(property.type()), handle(property.units()),
        handle(property.value()), handle(owners[1]),
        3, handle(owners[0]), handle(owners[1]), handle(owners[2]),
        1, 8, fourTimes('p'), 1, 8, fourTimes('n'), 8, fourTimes('v')};
    // clang-format on
    pageOutOthers();

    std::vector<std::uint64_t> fields(store.lastRecord.size() / 8);
    std::memcpy(fields.data(), store.lastRecord.data(), fields.size() * 8);
    EXPECT_EQ(fields, expected);

    // Tries each length short of the full record, from 0 up. The loop ends with the limit equal to
    // the record's size, so the read after it gets the whole record and shows that the failures
    // did no lasting harm.
    for (store.cutLoadsTo = 0; store.cutLoadsTo < store.lastRecord.size(); ++store.cutLoadsTo) {
        ASSERT_EQ(thrownBy([&] { property.name(); }),
                  "GVZUnexpectedException: The Adapter returned invalid data, data source may be damaged");
    }
    EXPECT_EQ(property.name(), u"n");
}

TEST(PagedProperty, TearDownTellsEveryOwnerWhileTheStoreFails)
{
    const std::pair<void (*)(PagingSpy&), const char*> cases[] = {
        {[](PagingSpy& store) { store.savesAllowed = 0; }, "GVZIOException: Insertion failed"},
        {[](PagingSpy& store) { store.cutLoadsTo = 0; },
         "GVZUnexpectedException: The Adapter returned invalid data, data source may be damaged"},
    };
    for (const auto& [breakStore, failure] : cases) {
        PagingSpy store(0, 0);
        ListeningOwner watcher;
        GVZPropertyContainer survivor;
        auto leaver = std::make_unique<GVZPropertyContainer>();
        auto primary = std::make_unique<GVZPropertyContainer>();
        GVZProperty* shared = survivor.addPropertyByValues(u"n", u"v");
        shared->addOwner(watcher);
        leaver->addProperty(shared, true);
        primary->addProperty(shared, true);

        // With limits of 0 this pushes `shared` out to the store while staying in memory itself.
        // Reading `shared` then needs a working store, which the next line takes away.
        const GVZProperty unsaved(u"other", u"v");
        breakStore(store);
        EXPECT_EQ(thrownBy([&] { shared->name(); }), failure);

        leaver.reset();
        // This deletes `shared`, whose list of owners belongs to the record that cannot be loaded.
        // `survivor` must still be told, or it would keep a pointer to a deleted property.
        primary.reset();
        EXPECT_EQ(survivor.findProperty(u"n"), nullptr) << failure;
        EXPECT_EQ(survivor.propertyCount(), 0U);
        EXPECT_THAT(watcher.heard, ElementsAre("deleted"));
        EXPECT_EQ(unsaved.name(), u"other");
    }
}

TEST(PagedProperty, ThreadsReadWhileOthersAddAndDelete)
{
    constexpr int kCount = 500;
    const PagingSpy store(40, 4);
    const auto fill = [](GVZPropertyContainer& container) {
        for (int i = 0; i < kCount; ++i)
            container.addPropertyByValues(decimalText(i), decimalText(-i));
    };
    const auto check = [](const GVZPropertyContainer& container) {
        for (int i = 0; i < kCount; ++i)
            ASSERT_EQ(container.findProperty(decimalText(i))->value(), decimalText(-i));
    };
    GVZPropertyContainer shared;
    fill(shared);

    // Declared after `shared` and `store`, so the threads are joined before either is destroyed.
    // `shared` is filled beforehand and only read by the threads, while each `own` is filled and
    // deleted every round.
    std::vector<std::jthread> threads;
    for (int thread = 0; thread < 4; ++thread) {
        threads.emplace_back([&] {
            for (int round = 0; round < 3; ++round) {
                GVZPropertyContainer own;
                fill(own);
                check(shared);
                check(own);
            }
        });
    }
}
