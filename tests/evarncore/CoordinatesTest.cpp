/*
 * Checks the conversion of points between model, paper, screen and K2d space through each request
 * that offers it: plain doubles, variants, arrays of variants, and pairs changed in place. The
 * fixture's stream gives a placement and units whose numbers can be followed by hand, and the
 * expected values derive from them. Refused calls are checked as well, for their result and for
 * leaving output and locks as they were. ScriptArray stands in for the arrays of a calling script.
 */
#include "evarncore/RequestsFixture.h"
#include "platform/com/SafeArray.h"

#include <array>
#include <limits>

namespace {

using namespace TestSupport;
using namespace std::literals;
using testing::DoubleNear;
using testing::ElementsAre;
using testing::Pointwise;
using Point = std::array<double, 3>;

// The values are passed to the requests as they are and also index the table of expected points,
// so their order matters.
enum Space : std::int32_t
{
    kModel,
    kPaper,
    kScreen,
    kK2d,
};

/// The units mirror x, so their adjoint gives a negative w.
class Coordinates : public RequestsFixture
{
protected:
    Coordinates()
        : RequestsFixture({graphics("plan", "(Placement 0.5 10 20)(Units -2 0 0 0  0 4 0 0  0 0 1 0  100 200 0 1)")})
    {
        load();
    }
};

/// An array of variants, with the variant that refers to it.
class ScriptArray
{
public:
    ScriptArray(std::initializer_list<CComVariant> values)
        : m_array(SafeArrayCreateVector(VT_VARIANT, 0, static_cast<std::uint32_t>(values.size())))
    {
        for (std::size_t i = 0; i < values.size(); ++i)
            VariantCopy(&(*this)[i], values.begin() + i);
    }
    // The variant points at the member m_array, so a copy would refer to the other object's array
    // and destroy it twice.
    ScriptArray(const ScriptArray&) = delete;
    ~ScriptArray() { EXPECT_EQ(SafeArrayDestroy(m_array), S_OK) << "the array was left locked"; }

    // Goes to the data directly, without locking, so the test itself does not change the lock
    // count.
    VARIANT& operator[](std::size_t index) { return static_cast<VARIANT*>(m_array->pvData)[index]; }
    VARIANT* variant() { return &m_variant; }

private:
    SAFEARRAY* m_array;
    VARIANT m_variant{.vt = VT_BYREF | VT_ARRAY | VT_VARIANT, .pparray = &m_array};
};

TEST_F(Coordinates, APointGoesFromEverySpaceToEveryOther)
{
    ASSERT_EQ(m_sheet->setViewFromExtents(0, 0, 420.5, 297), S_OK);
    // One point in all four spaces. The units take model 10, 20 to K2d 10 * -2 + 100 = 80 and 20 *
    // 4 + 200 = 280. The placement takes that to paper 80 * 0.5 + 10 = 50 and 280 * 0.5 + 20 =
    // 160. The view shows two pixels to a paper unit with y downwards: 50 * 2 = 100 and (297 -
    // 160) * 2 = 274.
    const Point same[] = {{10, 20, 0}, {50, 160, 0}, {100, 274, 0}, {80, 280, 0}};
    for (const Space from : {kModel, kPaper, kScreen, kK2d}) {
        for (const Space to : {kModel, kPaper, kScreen, kK2d}) {
            // Exactly as long as the spaces need, so that the sanitizer sees a third value that is touched.
            const std::vector<double> input(same[from].begin(), same[from].end() - (from == kModel ? 0 : 1));
            const std::vector<double> expected(same[to].begin(), same[to].end() - (to == kModel ? 0 : 1));
            std::vector<double> output(expected.size(), -1);
            EXPECT_EQ(m_sheet->transformPoint(from, input.data(), to, output.data()), S_OK);
            EXPECT_THAT(output, Pointwise(DoubleNear(1e-9), expected)) << from << " to " << to;
        }
    }
}

TEST_F(Coordinates, OnlyModelSpaceKeepsAHeightAndANegativeSpaceIsK2d)
{
    CComVariant x, y, z;
    const auto converted = [&](std::int32_t from, std::int32_t to) {
        EXPECT_EQ(m_sheet->transformCoordinate(from, 10, 20, 30, to, &x, &y, &z), S_OK);
        EXPECT_EQ(z.vt, VT_R8);
        return Point{x.dblVal, y.dblVal, z.dblVal};
    };
    // The height of 30 survives only here. The other two conversions leave or enter model space
    // and give 0.
    EXPECT_EQ(converted(kModel, kModel), (Point{10, 20, 30}));
    EXPECT_EQ(converted(kModel, -1), (Point{80, 280, 0}));
    // Any negative number used here is taken as K2d, so this inverts the units: (10 - 100) / -2 =
    // 45 and (20 - 200) / 4 = -45.
    EXPECT_EQ(converted(-7, kModel), (Point{45, -45, 0}));

    EXPECT_EQ(m_sheet->transformCoordinate(kK2d, 1, 2, 3, 4, &x, &y, &z), E_INVALIDARG);
    EXPECT_EQ(whileDrawing([&] { return m_sheet->transformCoordinate(kK2d, 1, 2, 3, kK2d, &x, &y, &z); }), E_FAIL);
    // Still the value of the last successful conversion, so the two refused calls wrote nothing.
    EXPECT_EQ(x.dblVal, 45);
}

TEST(CoordinatesOfUnits, AK2dPointWithoutAModelPointIsRefusedRatherThanGuessed)
{
    struct Case
    {
        const char* units;
        HRESULT result;
        Point model;
    };
    // Going back to model space divides by a determinant. With 1e200 twice it would be 1e400,
    // which a double cannot hold, and with 1e-200 twice it would vanish. The last row gives
    // -1e200, and 10 / 1e100 = 1e-99 is found.
    const Case cases[] = {
        {"2 0 0 0  0 2 0 0  0 0 0 0  0 0 0 1", E_FAIL, {-1, -1, -1}},              // no height
        {"1 1 0 0  1 1 0 0  0 0 1 0  0 0 0 1", E_FAIL, {-1, -1, -1}},              // x and y as one
        {"0 0 0 0  0 0 0 0  0 0 0 0  0 0 0 0", E_FAIL, {-1, -1, -1}},              // nothing
        {"1e200 0 0 0  0 1e200 0 0  0 0 1 0  0 0 0 1", E_FAIL, {-1, -1, -1}},      // a determinant past the largest
        {"1e-200 0 0 0  0 1e-200 0 0  0 0 1 0  0 0 0 1", E_FAIL, {-1, -1, -1}},    // ...and below the smallest
        {"1e100 0 0 0  0 -1e100 0 0  0 0 1 0  0 0 0 1", S_OK, {1e-99, -2e-99, 0}}, // large, and still within reach
    };
    for (const Case& row : cases) {
        OpenPackage sheet(PackageText{{{{graphics("plan", "(Units "s + row.units + ")")}}}});
        ASSERT_EQ(sheet.load(), S_OK);
        const Point k2d{10, 20, 0};
        // The -1 is what a refused call must leave in place.
        Point model{-1, -1, -1};
        EXPECT_EQ(sheet->transformPoint(kK2d, k2d.data(), kModel, model.data()), row.result) << row.units;
        // The tolerance has to be far below 1e-99, or a plain zero would pass for the last row.
        EXPECT_THAT(model, Pointwise(DoubleNear(1e-110), row.model)) << row.units;
    }
}

TEST(CoordinatesOfUnits, NegatedUnitsAreTheSameMappingAndAPointAtInfinityIsRefused)
{
    struct Case
    {
        const char* units;
        HRESULT result;
        std::array<double, 2> k2d;
    };
    // A point is divided by its w. The second row negates the first, and w with it; the third
    // doubles it: (10 * -4 + 200) / 2 = 80 and (20 * 8 + 400) / 2 = 280. In the last row w is 0,
    // and there is no point to give.
    const Case cases[] = {
        {"-2 0 0 0  0 4 0 0  0 0 1 0  100 200 0 1", S_OK, {80, 280}},
        {"2 0 0 0  0 -4 0 0  0 0 -1 0  -100 -200 0 -1", S_OK, {80, 280}},
        {"-4 0 0 0  0 8 0 0  0 0 2 0  200 400 0 2", S_OK, {80, 280}},
        {"1 0 0 0  0 1 0 0  0 0 1 0  0 0 0 0", E_FAIL, {-1, -1}},
    };
    for (const Case& row : cases) {
        OpenPackage sheet(PackageText{{{{graphics("plan", "(Units "s + row.units + ")")}}}});
        ASSERT_EQ(sheet.load(), S_OK);
        const Point model{10, 20, 0};
        std::array<double, 2> k2d{-1, -1};
        EXPECT_EQ(sheet->transformPoint(kModel, model.data(), kK2d, k2d.data()), row.result) << row.units;
        EXPECT_THAT(k2d, Pointwise(DoubleNear(1e-9), row.k2d)) << row.units;
        if (row.result == S_OK) {
            Point back{-1, -1, -1};
            // The way back must cancel the sign and the factor of w as well.
            EXPECT_EQ(sheet->transformPoint(kK2d, k2d.data(), kModel, back.data()), S_OK);
            EXPECT_THAT(back, Pointwise(DoubleNear(1e-9), model)) << row.units;
        }
    }
}

TEST_F(Coordinates, ArraysAreConvertedInPlaceAndUnlockedOnEveryWayOut)
{
    using V = CComVariant;
    // The space comes first, then the coordinates. Numbers of other types and numeric text are
    // converted, so this is paper 50, 160.
    ScriptArray paper{V(1.0), V(50), V(u"160"sv)};
    // The first element names the target space, the next three receive the point, and the surplus
    // fifth stays as it is.
    ScriptArray model{V(u"0"sv), V(u"old"sv), V(), V(), V(7)};
    EXPECT_EQ(m_sheet->transformPointArrays(paper.variant(), model.variant()), S_OK);
    // The target space has become an unsigned number in place, while the text in the input array
    // is still text.
    EXPECT_THAT((std::array{model[0].vt, model[1].vt, model[2].vt, model[3].vt, model[4].vt, paper[2].vt}),
                ElementsAre(VT_UI4, VT_R8, VT_R8, VT_R8, VT_I4, VT_BSTR));
    EXPECT_THAT((Point{model[1].dblVal, model[2].dblVal, model[3].dblVal}), ElementsAre(10, 20, 0));

    // The coordinates of the output must stay empty on each refusal. Its space is already
    // converted by then, except where the input is too short to be looked at further. Both arrays
    // check their locks as they are destroyed.
    const auto refused = [&](ScriptArray&& input, VARTYPE spaceType = VT_UI4) {
        ScriptArray output{V(3), V(), V()};
        const HRESULT result = m_sheet->transformPointArrays(input.variant(), output.variant());
        EXPECT_EQ(output[0].vt, spaceType);
        EXPECT_EQ(output[1].vt, VT_EMPTY);
        return result;
    };
    EXPECT_EQ(refused({V(3), V(1)}, VT_I4), E_INVALIDARG);
    // A point in model space needs a third coordinate, so three elements are too few here, though
    // enough for K2d.
    EXPECT_EQ(refused({V(0), V(1), V(2)}), E_INVALIDARG);
    EXPECT_EQ(refused({V(4), V(1), V(2)}), E_INVALIDARG);
    EXPECT_EQ(refused({V(3), V(1), V(u"two"sv)}), DISP_E_TYPEMISMATCH);
    V noArray(1);
    EXPECT_EQ(m_sheet->transformPointArrays(paper.variant(), &noArray), E_INVALIDARG);
    m_sheet->destroyScene();
    EXPECT_EQ(refused({V(3), V(1), V(2)}), E_FAIL);
}

TEST_F(Coordinates, AnArrayOfOtherElementsIsRefusedWhateverTheVariantSays)
{
    // Four doubles, which as variants would fill twice the room: the first would be written over, and the rest read
    // past the end.
    std::vector<double> doubles(4);
    SAFEARRAY foreign{1, sizeof(double), 0, doubles.data(), {{4, 0}}};
    SAFEARRAY* pointer = &foreign;
    // The variant promises variants, but the array behind it holds doubles, so its type alone must
    // not be relied on.
    VARIANT wrong{.vt = VT_BYREF | VT_ARRAY | VT_VARIANT, .pparray = &pointer};
    ScriptArray right{CComVariant(0), CComVariant(1.0), CComVariant(2.0), CComVariant(3.0)};

    EXPECT_EQ(m_sheet->transformPointArrays(&wrong, right.variant()), E_INVALIDARG);
    // The array is refused as output too, where converting would write into it.
    EXPECT_EQ(m_sheet->transformPointArrays(right.variant(), &wrong), E_INVALIDARG);
    EXPECT_THAT(doubles, testing::Each(0));
    EXPECT_EQ(foreign.cLocks, 0U);
}

TEST_F(Coordinates, PaperAndScreenConvertInPlaceWithin32Bits)
{
    const auto converted = [&](HRESULT (ZrEVarnSection::*request)(double*, double*), double x, double y,
                               HRESULT expected = S_OK) {
        EXPECT_EQ((m_sheet.sheet().*request)(&x, &y), expected);
        return std::pair(x, y);
    };
    // Results are held within the range of a 32-bit integer: 1e30 becomes 2147483647 and -1e30
    // becomes -2147483648.
    const std::pair<double, double> limits{std::numeric_limits<std::int32_t>::max(),
                                           std::numeric_limits<std::int32_t>::min()};
    EXPECT_EQ(converted(&ZrEVarnSection::screenToPaper, 1e30, -1e30), limits);
    EXPECT_EQ(converted(&ZrEVarnSection::paperToScreen, 1e30, -1e30), limits);

    m_sheet->setViewFromExtents(0, 0, 420.5, 297);
    // Only the scale of 2 applies here: 160 gives 320, and y is not reversed as it is in
    // transformPoint(), where it gives 274.
    EXPECT_EQ(converted(&ZrEVarnSection::paperToScreen, 50, 160), std::pair(100.0, 320.0));
    // 10.9 / 2 is 5.45, and the fraction is dropped towards zero for both signs.
    EXPECT_EQ(converted(&ZrEVarnSection::screenToPaper, 10.9, -10.9), std::pair(5.0, -5.0));

    m_sheet->destroyScene();
    // Without a scene the request fails, and both arguments keep their values.
    EXPECT_EQ(converted(&ZrEVarnSection::paperToScreen, 1, 2, E_FAIL), std::pair(1.0, 2.0));
    EXPECT_EQ(converted(&ZrEVarnSection::screenToPaper, 1, 2, E_FAIL), std::pair(1.0, 2.0));
}

} // namespace
