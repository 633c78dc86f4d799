#include "gvzcore/StringPool.h"
#include "gvzcore/ansi/NumberText.h"
#include "platform/windows/Rounding.h"
#include "support/Expectations.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cfenv>
#include <cmath>
#include <cstring>
#include <random>
#include <set>
#include <thread>

using namespace GVZCore;
using namespace TestSupport;

namespace {

TEST(String, EveryEmptyFormIsTheSameAndHasNullText)
{
    GVZString destroyed(u"text");
    destroyed.destroy();
    for (const GVZString& text :
         {GVZString(), GVZString(""), GVZString(u""), GVZString(static_cast<const char*>(nullptr)), destroyed}) {
        EXPECT_EQ(static_cast<const char16_t*>(text), nullptr);
        EXPECT_TRUE(text == static_cast<const char16_t*>(nullptr));
        EXPECT_TRUE(text < u"a" && !(text < GVZString()));
    }
}

TEST(String, AppendsOrdersSearchesAndCuts)
{
    GVZString text(u"abc");
    text.append(text);
    EXPECT_EQ(GVZString::Find(text.view().data(), u'a', 1), 3);
    EXPECT_EQ(GVZString::Find(u"abcabc", u'c', 1, true), 2);
    EXPECT_EQ(GVZString::Find(u"abcabc", u'c', 6), -1);
    EXPECT_EQ(GVZString::Find(u"abcabc", u"ca"), 2);
    EXPECT_EQ(GVZString::Find(u"abcabc", u""), -1);
    EXPECT_EQ(thrownBy([] { GVZString::Find(u"a", u'a', -1); }),
              "GVZInvalidArgumentException: iOffset must be greater than or equal to zero.");

    text._append("\xC3\xA9!", 2, true);
    EXPECT_EQ(text.substring(4, 100), u"bc\u00E9");
    EXPECT_TRUE(GVZString(u"Z") < u"a" && GVZString(u"a") < u"ab" && GVZString(u"ab") < u"\xFFFF");
}

/// A text of `size` units, one of them beyond Latin-1.
std::u16string unitsOf(std::size_t size)
{
    std::u16string text;
    for (std::size_t i = 0; i < size; ++i)
        text += i == 3 ? u'\u20AC' : static_cast<char16_t>(u'a' + i % 26);
    return text;
}

/// The string's own view of its text, followed by its terminator.
std::u16string terminated(const GVZString& text)
{
    const std::u16string_view view = text.view();
    return std::u16string(view.data(), view.size() + 1);
}

TEST(String, KeepsItsTextThroughCopiesMovesAndGrowthOnEitherSideOfTheInlineLimit)
{
    constexpr std::size_t kLimit = GVZString::kInlineUnits;
    for (const std::size_t size : {std::size_t{0}, std::size_t{1}, kLimit - 1, kLimit, kLimit + 1, 3 * kLimit}) {
        const std::u16string text = unitsOf(size);
        const std::u16string expected = text + u'\0';
        SCOPED_TRACE(size);

        GVZString original(text);
        EXPECT_EQ(terminated(original), expected);
        EXPECT_EQ(terminated(GVZString(original)), expected);
        EXPECT_EQ(terminated(GVZString(std::string(size, 'a'))), std::u16string(size, u'a') + u'\0');
        for (const std::size_t before : {std::size_t{2}, 2 * kLimit}) {
            GVZString assigned(unitsOf(before));
            assigned = original;
            EXPECT_EQ(terminated(assigned), expected);

            GVZString moved(original);
            GVZString target(unitsOf(before));
            target = std::move(moved);
            EXPECT_EQ(terminated(target), expected);
            EXPECT_EQ(terminated(moved), std::u16string(1, u'\0'));
            EXPECT_EQ(terminated(GVZString(std::move(target))), expected);
            EXPECT_EQ(terminated(target), std::u16string(1, u'\0'));
        }

        GVZString doubled(text);
        doubled.append(doubled);
        EXPECT_EQ(terminated(doubled), text + text + u'\0');
        doubled.destroy();
        EXPECT_EQ(terminated(doubled), std::u16string(1, u'\0'));
    }

    GVZString grown;
    for (char16_t unit = u'a'; unit <= u'z'; ++unit)
        grown.append(std::u16string_view(&unit, 1));
    EXPECT_EQ(terminated(grown), std::u16string(u"abcdefghijklmnopqrstuvwxyz") + u'\0');

    // An odd count of bytes leaves the last unit half written, and the other half is zero.
    GVZString odd;
    odd._store("ab\x01", 3, false);
    EXPECT_EQ(terminated(odd), std::u16string({static_cast<char16_t>('a' | 'b' << 8), u'\x01', u'\0'}));
}

TEST(String, OrdersByCodeUnitWhereverTheTextsFirstDiffer)
{
    // Units whose bytes sort the other way round, and a surrogate against the last unit.
    const std::pair<char16_t, char16_t> units[] = {{u'a', u'b'}, {0x00FF, 0x0100}, {0x01FF, 0x0200}, {0xD800, 0xFFFF}};
    const std::u16string base = u"sheet/page-0123456789";
    for (std::size_t at = 0; at < base.size(); ++at) {
        for (const auto& [low, high] : units) {
            std::u16string lower = base, higher = base;
            lower[at] = low;
            higher[at] = high;
            const std::u16string texts[] = {lower, higher, lower.substr(0, at + 1) + u"\xFFFF", higher.substr(0, at)};
            for (const std::u16string& left : texts) {
                for (const std::u16string& right : texts)
                    EXPECT_EQ(GVZString(left) < GVZString(right), left < right) << at << ' ' << left.size();
            }
        }
    }
}

TEST(String, FixedASCIIKeepsItsBytesAndRefusesWideUse)
{
    GVZString text;
    text._store("a\xE9", 2, false, true);
    EXPECT_EQ(GVZString(text).getUTF8(), "a\xE9");
    EXPECT_EQ(text.bytes(), 2U);
    EXPECT_FALSE(text == u"a\u00E9" || text == GVZString(u"a\u00E9"));
    EXPECT_EQ(thrownBy([&] { text.append(u"b"); }),
              "GVZNotImplementedException: This method is not available for fixed ASCII strings.");
    EXPECT_EQ(thrownBy([&] { text._store("a", 1, true, true); }),
              "GVZInvalidArgumentException: Usage of these parameters cannot be combined.");
}

TEST(String, ReadsBothFormsOfASurrogatePairAndWritesEach)
{
    const GVZString text(u"\u00E9\u20AC\U0001F600");
    const std::string standard = "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80";
    const std::string sixBytes = "\xC3\xA9\xE2\x82\xAC\xED\xA0\xBD\xED\xB8\x80";
    EXPECT_EQ(text.toUTF8(), standard);
    EXPECT_EQ(text.getUTF8(), sixBytes);
    EXPECT_EQ(GVZString(standard), text);
    EXPECT_EQ(GVZString(sixBytes), text);
    EXPECT_EQ(GVZString(std::string_view(standard).substr(0, 8)), u"\u00E9\u20AC");
}

TEST(String, AByteThatBeginsNoWellFormedSequenceStandsAloneForItsValue)
{
    const struct
    {
        std::string_view utf8;
        std::u16string_view wide;
    } cases[] = {
        {"\xFF/", u"\u00FF/"},
        {"\x80/", u"\u0080/"},
        {"\xC3/", u"\u00C3/"},
        {"\xE2\x82/", u"\u00E2\u0082/"},
        {"\xC0\xAF", u"\u00C0\u00AF"},
        {"\xE0\x80\xAF", u"\u00E0\u0080\u00AF"},
        {"\xF4\x90\x80\x80", u"\u00F4\u0090\u0080\u0080"},
        {"\xED\xA0\x80", u"\xD800"},
        {"a\xE2\x82", u"a"},
        {"a\xFF", u"a\u00FF"},
    };
    for (const auto& [utf8, wide] : cases)
        EXPECT_EQ(GVZString(utf8).view(), wide) << testing::PrintToString(utf8);
}

TEST(String, CodecsStayInsideTheirBuffers)
{
    std::vector<char> narrow(4);
    std::vector<char16_t> wide(2);
    EXPECT_EQ(GVZString::EncodeUTF8(u"\u20AC", 2, narrow.data(), 4), 3U);
    EXPECT_EQ(thrownBy([&] { GVZString::EncodeUTF8(u"\u20ACa", 4, narrow.data(), 4); }),
              "GVZOverflowException: Buffer too small");
    EXPECT_EQ(thrownBy([&] { GVZString::DecodeUTF8("ab", 2, wide.data(), 4); }),
              "GVZOverflowException: Buffer too small.");
    EXPECT_EQ(GVZString::EncodeXML("<", 1, narrow.data(), 4), 4U);
    EXPECT_EQ(thrownBy([&] { GVZString::EncodeXML("&", 1, narrow.data(), 4); }),
              "GVZOverflowException: XML buffer provided is too small");
}

TEST(String, EncodesBase64AndEightBitXML)
{
    const auto base64 = [](std::string_view data, bool standard) {
        std::string text(GVZString::EncodeBase64(data.data(), data.size(), nullptr, 0, standard), '?');
        GVZString::EncodeBase64(data.data(), data.size(), text.data(), text.size(), standard);
        return text;
    };
    EXPECT_EQ(base64("abc\xFF", true), "YWJj/w==");
    EXPECT_EQ(base64("abc\xFF", false), "YWJj_w");
    EXPECT_EQ(base64("ab", true), "YWI=");

    std::array<char, 64> escaped;
    GVZString::EncodeXML("a\n\0\xC3'", 5, escaped.data(), escaped.size());
    EXPECT_STREQ(escaped.data(), "a&#x0A;&#xC3;&apos;");
}

TEST(String, ReadsNumbers)
{
    const std::pair<const char*, double> cases[] = {{"", 0},
                                                    {"x", 0},
                                                    {"-1.5e+002", -150},
                                                    {"3,25", 3.25},
                                                    {"1.2.3", 1.2},
                                                    {"1e5", 100000},
                                                    {"+5", 5},
                                                    {" \t7", 7},
                                                    {".5", 0.5},
                                                    {"25E-2", 0.25},
                                                    {"0.00125", 0.00125},
                                                    {"1e99999999999999999999", HUGE_VAL},
                                                    {"1e-9999999999", 0},
                                                    {"-inf", -HUGE_VAL},
                                                    {"4.9406564584124654e-324", 4.9406564584124654e-324}};
    for (const auto& [text, value] : cases) {
        EXPECT_EQ(GVZString::StringToDouble(text), value) << text;
        EXPECT_EQ(GVZString::StringToDouble(GVZString(text).view()), value) << text;
    }
    EXPECT_EQ(GVZString::StringToDouble("1" + std::string(2000, '0') + "e-2000"), 1);
    EXPECT_EQ(GVZString::StringToInt(" -12x"), -12);
    EXPECT_EQ(GVZString::StringToInt("99999999999999999999999"), 2147483647);
    const std::pair<const char*, std::uint32_t> bits[] = {
        {"-1", 0xFFFFFFFF},
        {"4294967295", 0xFFFFFFFF},
        {"99999999999999999999999", 0xFFFFFFFF},
        {"-2147483649", 0x80000000},
        {" +12x", 12},
        {"", 0},
    };
    for (const auto& [text, value] : bits)
        EXPECT_EQ(GVZString::StringToBits32(text), value) << text;

    std::u16string list = u"1,5 2,25 1e+005";
    EXPECT_EQ(GVZString(GVZString::RepairDecimalSeparators(list.data())), u"1.5 2.25 1e+005");
}

TEST(String, ReadsNumbersAlikeWhicheverWayTheHostsThreadRounds)
{
    // Each lies between two doubles, so rounding up, down or towards zero would pick another than the nearest.
    const std::pair<const char*, double> cases[] = {
        {"0.1", 0.1}, {"891.9", 891.9}, {"3968.6136", 3968.6136}, {"-1540.9353233831", -1540.9353233831}};
    for (const int mode : {FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO}) {
        const RoundingMode rounding(mode);
        for (const auto& [text, value] : cases) {
            EXPECT_EQ(GVZString::StringToDouble(text), value) << "mode " << mode << ", " << text;
            EXPECT_EQ(GVZString::StringToDouble(GVZString(text).view()), value) << "mode " << mode << ", " << text;
        }
        EXPECT_EQ(std::fegetround(), mode);
    }
}

TEST(String, WritesNumbersAsTheCRuntimeDoesAndReadsThemBackExactly)
{
    const auto printed = [](const char* format, double value) {
        std::array<char, 400> text;
        std::snprintf(text.data(), text.size(), format, value);
        return GVZString(text.data());
    };
    std::vector<double> values{0, 7, 1.25, 0.00012, 12, 123, -1e308};
    for (std::mt19937_64 random; values.size() < 2000;) {
        if (const auto value = std::bit_cast<double>(random()); std::isfinite(value))
            values.push_back(value);
    }
    for (const double value : values) {
        ASSERT_EQ(generalText(value, 17), printed("%.17g", value));
        ASSERT_EQ(paddedGeneralText(value, 2), printed("%#.2g", value));
        ASSERT_EQ(fixedText(value), printed("%f", value));
        ASSERT_EQ(GVZString::StringToDouble(generalText(value, 17).view()), value);
    }
}

TEST(String, TakesNoDigitsAsOneWhenKeepingThePoint)
{
    const std::pair<double, std::u16string_view> cases[] = {
        {0, u"0."}, {7, u"7."}, {-7, u"-7."}, {0.5, u"0.5"}, {0.05, u"0.05"}, {9.5, u"1.e+01"}, {123456789, u"1.e+08"}};
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(paddedGeneralText(value, 0), text) << value;
        EXPECT_EQ(paddedGeneralText(value, 1), text) << value;
    }
}

/// Texts of eight units to which the standard hash of this toolchain gives a single value. It mixes eight bytes at a
/// time, by steps that can each be undone, so for any first block there is a second that brings the state to a chosen
/// value. A document could hold thousands of them, and where they are hashed alike each insertion reads all the others.
std::vector<std::u16string> textsSharingTheStandardHash(std::size_t count)
{
    constexpr std::uint64_t kMultiplier = (std::uint64_t{0xc6a4a793} << 32) + 0x5bd1e995;
    constexpr std::uint64_t kSeed = 0xc70f6907;
    constexpr std::uint64_t kTarget = 12345;
    // Newton's iteration doubles the bits of the inverse that are right, from the three of an odd number.
    std::uint64_t inverse = kMultiplier;
    for (int i = 0; i < 5; ++i)
        inverse *= 2 - kMultiplier * inverse;
    const auto shiftMix = [](std::uint64_t v) { return v ^ (v >> 47); }; // its own inverse
    const auto mixed = [&](std::uint64_t block) { return shiftMix(block * kMultiplier) * kMultiplier; };
    const auto unmixed = [&](std::uint64_t value) { return shiftMix(value * inverse) * inverse; };

    std::vector<std::u16string> texts;
    for (char16_t i = 0; texts.size() < count; ++i) {
        std::array<char16_t, 8> units = {u'A', u'B', static_cast<char16_t>(0x4E00 + i), u'C'};
        std::uint64_t first = 0;
        std::memcpy(&first, units.data(), sizeof first);
        const std::uint64_t state = ((kSeed ^ (sizeof units * kMultiplier)) ^ mixed(first)) * kMultiplier;
        const std::uint64_t second = unmixed((kTarget * inverse) ^ state);
        std::memcpy(&units[4], &second, sizeof second);
        // The solved half only of characters beyond ASCII, so that the texts could stand in any attribute.
        const auto isPlainLetter = [](char16_t unit) {
            return unit >= 0x100 && (unit < 0xD800 || (unit >= 0xE000 && unit < 0xFFFE));
        };
        if (std::all_of(units.begin() + 4, units.end(), isPlainLetter))
            texts.emplace_back(units.data(), units.size());
    }
    return texts;
}

TEST(StringPool, GivesOneStableAddressForEachTextOnAnyThread)
{
    GVZStringPool& pool = GVZStringPool::instance();
    const auto textOf = [](int i) { return std::string(i % 300, 'x') + std::to_string(i); };
    std::vector<const GVZString*> wide, narrow;
    std::thread other([&] {
        for (int i = 0; i < 3000; ++i)
            wide.push_back(pool.insert(GVZString(textOf(i))));
    });
    for (int i = 0; i < 3000; ++i)
        narrow.push_back(pool.insertUTF8(textOf(i)));
    other.join();

    EXPECT_EQ(wide, narrow);
    EXPECT_EQ(*wide[1], u"x1");
    EXPECT_NE(pool.insert(u"X1"), wide[1]);
    // More texts than are remembered as recent, so that some meet in one place.
    for (int i = 0; i < 40000; ++i)
        ASSERT_EQ(*pool.insertUTF8(std::to_string(i % 20000)), decimalText(i % 20000));
    EXPECT_EQ(pool.insert({}), pool.empty());
}

TEST(StringPool, FindsEachUTF8TextAgainWhateverItsLengthOrScript)
{
    GVZStringPool& pool = GVZStringPool::instance();
    // Texts that share their first sixteen bytes, or all but the last, or differ only past the ASCII range, and one
    // whose only character is cut off, which leaves the empty text.
    const std::vector<std::string> texts = {
        "sixteen bytes...",          "sixteen bytes..!",  "sixteen bytes...!",  "sixteen bytes...?",
        "\xc3\xa9t\xc3\xa9",         "\xc3\xa9t\xc3\xa8", std::string(3, '\0'), std::string(300, 'y') + "1",
        std::string(300, 'y') + "2", "\xe2\x82"};
    for (int round = 0; round < 2; ++round) {
        for (const std::string& text : texts)
            EXPECT_EQ(pool.insertUTF8(text), pool.insert(GVZString(text))) << text;
    }

    // Kept as 8-bit text, which equals no wide text: it is pooled apart, once.
    GVZString fixed;
    fixed._store("abc", 3, /*decodeUTF8=*/false, /*fixedASCII=*/true);
    const GVZString* pooled = pool.insert(fixed);
    EXPECT_EQ(pool.insert(fixed), pooled);
    EXPECT_NE(pool.insertUTF8("abc"), pooled);
    EXPECT_EQ(pooled->bytes(), 3U);
}

TEST(StringPool, HashesApartTextsThatShareTheStandardHash)
{
    const std::vector<std::u16string> texts = textsSharingTheStandardHash(2000);
    const std::hash<std::u16string_view> standard;
    ASSERT_TRUE(std::ranges::all_of(texts, [&](const auto& text) { return standard(text) == standard(texts[0]); }))
        << "the standard library hashes otherwise, and these texts need making again";

    GVZStringPool& pool = GVZStringPool::instance();
    std::set<std::size_t> hashes;
    std::set<const GVZString*> pooled;
    for (const std::u16string& text : texts) {
        const GVZString string(text);
        ASSERT_EQ(string.hash(), TextHash{}(std::u16string_view(text)));
        ASSERT_EQ(string.hash(), TextHash{}(text));
        hashes.insert(string.hash());
        pooled.insert(pool.insert(string));
        ASSERT_EQ(*pool.insert(string), string);
    }
    EXPECT_EQ(hashes.size(), texts.size());
    EXPECT_EQ(pooled.size(), texts.size());
}

TEST(StringPool, ReadersOnManyThreadsNeverTakeAnotherText)
{
    GVZStringPool& pool = GVZStringPool::instance();
    // Far more texts than are remembered as recent, so that threads keep rewriting the entries that others read.
    std::vector<std::string> texts;
    std::vector<const GVZString*> expected;
    for (int i = 0; i < 60000; ++i) {
        texts.push_back("text " + std::to_string(i * 7919 % 60000));
        expected.push_back(pool.insert(GVZString(texts.back())));
    }

    std::vector<std::size_t> wrong(4);
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < wrong.size(); ++t) {
        threads.emplace_back([&, t] {
            for (std::size_t round = 0; round < 3; ++round) {
                for (std::size_t i = t; i < texts.size() * 2; i += wrong.size()) {
                    const std::size_t at = (i * (t + 1)) % texts.size();
                    wrong[t] += pool.insertUTF8(texts[at]) != expected[at];
                }
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_THAT(wrong, testing::Each(0U));
}

} // namespace
