#include "platform/com/SafeArray.h"
#include "platform/com/Variant.h"
#include "platform/windows/Rounding.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>

namespace {

using namespace std::literals;

TEST(Bstr, KnowsItsLengthAndTreatsNullAsEmpty)
{
    const CComBSTR withZero(u"a\0b"sv);
    EXPECT_TRUE(CComBSTR(withZero).view() == u"a\0b"sv);
    EXPECT_EQ(withZero.get()[3], 0);
    EXPECT_EQ(CComBSTR(static_cast<const char16_t*>(nullptr)).get(), nullptr);
    EXPECT_NE(CComBSTR(std::u16string_view()).get(), nullptr);

    EXPECT_EQ(VarBstrCmp(nullptr, CComBSTR(u"").get(), LOCALE_USER_DEFAULT, 0), VARCMP_EQ);
    EXPECT_EQ(VarBstrCmp(CComBSTR(u"a").get(), withZero.get(), LOCALE_USER_DEFAULT, 0), VARCMP_LT);
    EXPECT_EQ(VarBstrCmp(CComBSTR(u"a").get(), CComBSTR(u"A").get(), LOCALE_USER_DEFAULT, 0), VARCMP_GT);
}

TEST(Variant, ConvertsInPlaceOrIsLeftAlone)
{
    CComVariant inner(7);
    const struct
    {
        CComVariant value;
        HRESULT result;
        std::uint32_t converted;
    } cases[] = {
        {CComVariant(), S_OK, 0},
        {CComVariant(2.5), S_OK, 2},
        {CComVariant(3.5F), S_OK, 4},
        {CComVariant(u" +1.2e1 "sv), S_OK, 12},
        {CComVariant(VARIANT{.vt = VT_BYREF | VT_VARIANT, .pvarVal = &inner}), S_OK, 7},
        {CComVariant(-1), DISP_E_OVERFLOW, 0},
        {CComVariant(4294967296.0), DISP_E_OVERFLOW, 0},
        {CComVariant(std::nan("")), DISP_E_OVERFLOW, 0},
        {CComVariant(u"1,5"sv), DISP_E_TYPEMISMATCH, 0},
        {CComVariant(u""sv), DISP_E_TYPEMISMATCH, 0},
        {CComVariant::byReference(&inner), DISP_E_TYPEMISMATCH, 0},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(&row - cases);
        CComVariant value = row.value;
        EXPECT_EQ(VariantChangeType(&value, &value, 0, VT_UI4), row.result);
        EXPECT_EQ(value.vt, SUCCEEDED(row.result) ? VT_UI4 : row.value.vt);
        if (SUCCEEDED(row.result)) {
            EXPECT_EQ(value.ulVal, row.converted);
        }
    }
}

TEST(Variant, RefusesTextThatIsNoNumberForEveryTarget)
{
    for (const std::u16string_view text : {u"nan"sv, u"-inf"sv, u"Infinity"sv, u"+-5"sv, u" +nan "sv}) {
        for (const VARTYPE type : {VT_R8, VT_I4, VT_UI4}) {
            SCOPED_TRACE(std::string(text.begin(), text.end()) + " to " + std::to_string(type));
            CComVariant value(text);
            EXPECT_EQ(VariantChangeType(&value, &value, 0, type), DISP_E_TYPEMISMATCH);
            EXPECT_EQ(value.vt, VT_BSTR);
        }
    }
    CComVariant negative(u" -.5e1"sv);
    EXPECT_EQ(VariantChangeType(&negative, &negative, 0, VT_R8), S_OK);
    EXPECT_EQ(negative.dblVal, -5);
}

TEST(Variant, OverflowsForTextBeyondTheLargestDoubleAndGivesZeroBelowTheLeast)
{
    // Zeros ahead of the point move no digit: these are 1e309 and 1e-325, however many of them there are.
    const std::u16string zerosAbove = std::u16string(400, u'0') + u".1e310";
    const std::u16string zerosBelow = std::u16string(400, u'0') + u".0001e-321";
    const struct
    {
        std::u16string_view text;
        VARTYPE type;
        HRESULT result;
        double converted;
    } cases[] = {
        {u"1e400"sv, VT_R8, DISP_E_OVERFLOW, 0},
        {u" -1e400 "sv, VT_R8, DISP_E_OVERFLOW, 0},
        {u"1000e306"sv, VT_R8, DISP_E_OVERFLOW, 0},
        {u"1e99999999999999999999"sv, VT_R8, DISP_E_OVERFLOW, 0},
        {u"1e400"sv, VT_I4, DISP_E_OVERFLOW, 0},
        {u"+1e400"sv, VT_UI4, DISP_E_OVERFLOW, 0},
        {u"0.001e310"sv, VT_R8, S_OK, 1e307},
        {u"1e-400"sv, VT_R8, S_OK, 0},
        {u"-1e-400"sv, VT_R8, S_OK, -0.0},
        {u"0.00001e-320"sv, VT_R8, S_OK, 0},
        {u"1e-99999999999999999999"sv, VT_R8, S_OK, 0},
        {u"1e-400"sv, VT_I4, S_OK, 0},
        {u"4.9406564584124654e-324"sv, VT_R8, S_OK, 4.9406564584124654e-324},
        {zerosAbove, VT_R8, DISP_E_OVERFLOW, 0},
        {zerosAbove, VT_UI4, DISP_E_OVERFLOW, 0},
        {zerosBelow, VT_R8, S_OK, 0},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(std::string(row.text.begin(), row.text.end()) + " to " + std::to_string(row.type));
        CComVariant value(row.text);
        EXPECT_EQ(VariantChangeType(&value, &value, 0, row.type), row.result);
        EXPECT_EQ(value.vt, SUCCEEDED(row.result) ? row.type : VT_BSTR);
        if (SUCCEEDED(row.result) && row.type == VT_R8) {
            EXPECT_EQ(value.dblVal, row.converted);
            EXPECT_EQ(std::signbit(value.dblVal), std::signbit(row.converted));
        } else if (SUCCEEDED(row.result)) {
            EXPECT_EQ(value.lVal, row.converted);
        }
    }
}

TEST(Variant, RoundsToTheNearestWhicheverWayTheHostsThreadRounds)
{
    const struct
    {
        double value;
        std::int32_t rounded;
    } cases[] = {{2.2, 2}, {2.5, 2}, {2.7, 3}, {3.5, 4}, {-2.2, -2}, {-2.5, -2}, {-2.7, -3}, {-0.4, 0}};
    for (const int mode : {FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO}) {
        const RoundingMode rounding(mode);
        for (const auto& row : cases) {
            SCOPED_TRACE(testing::Message() << "mode " << mode << ", " << row.value);
            CComVariant value(row.value);
            ASSERT_EQ(VariantChangeType(&value, &value, 0, VT_I4), S_OK);
            EXPECT_EQ(value.lVal, row.rounded);
        }
        // A text gives the double nearest to it, which lies between two others.
        for (const auto& [text, number] : {std::pair{u"891.9"sv, 891.9}, std::pair{u"3968.6136"sv, 3968.6136}}) {
            CComVariant value(text);
            ASSERT_EQ(VariantChangeType(&value, &value, 0, VT_R8), S_OK);
            EXPECT_EQ(value.dblVal, number) << "mode " << mode;
        }
    }
}

TEST(SafeArray, OwnsItsElementsAndCannotBeDestroyedWhileLocked)
{
    SAFEARRAY* array = SafeArrayCreateVector(VT_VARIANT, 0, 2);
    {
        const SafeArrayAccess access(array);
        ASSERT_EQ(access.elements().size(), 2U);
        const CComVariant text(u"freed with the array"sv);
        EXPECT_EQ(VariantCopy(&access.elements()[1], &text), S_OK);
        EXPECT_EQ(SafeArrayDestroy(array), DISP_E_ARRAYISLOCKED);
    }
    EXPECT_EQ(SafeArrayUnaccessData(array), E_UNEXPECTED);
    EXPECT_EQ(SafeArrayDestroy(array), S_OK);
}

} // namespace
