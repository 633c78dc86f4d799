/*
 * Checks the rules that the elements share: how attributes are found under a prefix and decoded,
 * which namespace prefix an element is written with, which prefixes a caller may define, and how
 * the builder fills an element. The attribute and prefix rules are given as tables of inputs with
 * the expected result, so a new rule needs only a new row.
 */
#include "Elements.h"
#include "gvz/package/Attributes.h"
#include "gvz/package/ImageResource.h"
#include "gvz/package/Units.h"
#include "gvz/package/XMLElementBuilder.h"
#include "support/FakePackageReader.h"

using namespace GVZToolkit;
using namespace TestSupport;
using testing::ElementsAre;

TEST(Attributes, CutOneOfTheElementsPrefixesAndTakeTheFirstOccurrence)
{
    const struct
    {
        std::vector<const char*> list;
        Prefixes prefixes;
        // No value means that the attribute was not found, while an empty one means that it was
        // found with a null value. Names match in full and by case, and one prefix at most is cut:
        // "gvz:eVarn:role" leaves "eVarn:role", which is not "role".
        std::optional<std::string_view> role;
    } cases[] = {
        {{"eTavik:role", "a"}, kSectionPrefixes, "a"},
        {{"eTavik:role", "a"}, kSheetPrefixes, std::nullopt},
        {{"gvz:role", "a"}, kNoPrefixes, std::nullopt},
        {{"GVZ:role", "a", "roles", "b", "gvz:", "c", "", "d"}, kSectionPrefixes, std::nullopt},
        {{"gvz:eVarn:role", "a"}, kSectionPrefixes, std::nullopt},
        {{"eCommon:role", "a", "role", "b"}, kCommonPrefixes, "a"},
        {{"role", nullptr, "gvz:role", "b"}, kPackagePrefixes, ""},
    };
    for (auto [list, prefixes, role] : cases) {
        // The list is a copy, so the terminator can be appended here. One row has a null value in
        // the middle, so only a null in the place of a name may end the list.
        list.push_back(nullptr);
        EXPECT_EQ(Attributes(list.data(), prefixes).find("role"), role) << list[0];
    }
}

TEST(Attributes, DecodeValuesWithoutRefusingAny)
{
    const char* list[] = {"int", " -12x", "few", " 1.5  -2 ", "many", "1 2 3 4", "words", " a  \xC3\xA9 ", nullptr};
    const Attributes attributes(list, kNoPrefixes);

    std::int32_t number = 7;
    EXPECT_FALSE(attributes.read("absent", number));
    // An absent attribute leaves the variable alone, whereas one that is present but not a number
    // sets it to 0, as "words" does below.
    EXPECT_EQ(number, 7);
    attributes.read("int", number);
    EXPECT_EQ(number, -12);
    attributes.read("words", number);
    EXPECT_EQ(number, 0);

    std::array<double, 3> numbers{9, 9, 9};
    attributes.read("few", numbers);
    // Two numbers fill two places and the third keeps its 9; of four numbers the last is dropped.
    EXPECT_THAT(numbers, ElementsAre(1.5, -2, 9));
    attributes.read("many", numbers);
    EXPECT_THAT(numbers, ElementsAre(1, 2, 3));

    std::vector<GVZString> words;
    attributes.read("words", words);
    EXPECT_THAT(words, ElementsAre(u"a", u"\u00E9"));

    for (const char* yes : {"true", "T", "1", "yes", "Y"})
        EXPECT_TRUE(isTrue(yes)) << yes;
    // The blank before "true" is not skipped, unlike the one before a number.
    for (const char* no : {"false", "no", "0", "", " true"})
        EXPECT_FALSE(isTrue(no)) << no;
}

TEST(Namespaces, TheFirstSectionFlagWinsOverTheDefaultPrefix)
{
    GVZUnits element;
    EXPECT_EQ(element.namespaceXML(Serialize::kDescriptor), u"gvz:");

    element.setDefaultNamespace(u"mine:");
    // The lowest section bit that is set decides: 0x1B gives eVarn, and without its last bit 0x1A
    // gives eTavik. The element's own prefix is used only when no section bit is set.
    const std::pair<std::uint32_t, const char16_t*> cases[] = {
        {0x1B, u"eVarn:"}, {0x1A, u"eTavik:"}, {0x18, u"Data:"}, {0x10, u"Signatures:"}, {0x04, u"mine:"}};
    for (const auto& [flags, prefix] : cases)
        EXPECT_EQ(element.namespaceXML(flags), prefix);
}

TEST(Namespaces, BuiltInPrefixesAreRefused)
{
    for (const char* prefix : {"gvz:", "eVarn:", "eTavik:", "Data:", "eCommon:"}) {
        EXPECT_EQ(thrownBy([&] { GVZXMLNamespace(prefix, u"urn:x"); }),
                  "GVZInvalidArgumentException: Cannot provide a known GVZ namespace to this method.");
    }
    // The comparison is exact, so a missing colon or another case makes a different prefix.
    for (const char* prefix : {"eCommon", "GVZ:", "Signatures:"})
        EXPECT_EQ(GVZXMLNamespace(prefix, u"urn:x").prefix(), GVZString(prefix));
}

TEST(ElementBuilder, FillsTheElementOrPassesItsRefusalOn)
{
    GVZXMLElementBuilder builder;
    FakePackageReader package;
    const char* list[] = {"href", "a.png", "colorDepth", "24", nullptr};

    const auto image = builder.buildImageResource(list, &package);
    EXPECT_EQ(image->href(), u"a.png");
    EXPECT_EQ(image->colorDepth(), 24);
    EXPECT_EQ(image->packageReader(), &package);

    // Caught by hand because the function name is checked too: it must name the place that refused
    // the list, not the builder.
    try {
        builder.buildImageResource(nullptr, &package);
        ADD_FAILURE() << "a null list was taken";
    } catch (const GVZInvalidArgumentException& failure) {
        EXPECT_EQ(GVZString(failure.message()), u"No attributes provided");
        EXPECT_STREQ(failure.function(), "GVZToolkit::GVZResource::parseAttributeList");
    }
}
