/*
 * Puts a run of layer requests to one loaded sheet and checks after each the visible list, the
 * hidden list and the expression that the sheet answers with. The steps build on one another, so
 * their order matters. A second test asks the same of a sheet before its load, without the
 * converter class and without a scene.
 */
#include "evarncore/RequestsFixture.h"

namespace {

using namespace TestSupport;
using Sheet = ZrEVarnSection;

class Layers : public RequestsFixture
{
protected:
    // The name "B,b" holds a comma, so lists must write it as B\,b to keep it one name. D starts
    // off, which makes it the one hidden layer after the load.
    Layers() : RequestsFixture({graphics("plan", R"((Layer "A")(Layer "B,b")(Layer "C")(Layer "D" off))")}) {}
};

TEST_F(Layers, EachRequestChangesWhatItNamesAndTheShorterExpressionDescribesIt)
{
    load();
    const struct
    {
        HRESULT (Sheet::*request)(BSTR);
        const char* argument;
        std::string visible;
        std::string hidden;
        // With one layer of four off, leaving it out of all, *,\!D, is expected rather than the
        // three names. With two on and two off, the expected form starts from none and names the
        // visible ones.
        std::string expression;
    } steps[] = {
        {&Sheet::addLayersExpressionOn, "Unknown", R"(A,B\,b,C)", "D", R"(*,\!D)"},
        {&Sheet::addLayersExpressionOn, "D", R"(A,B\,b,C,D)", "", "*"},
        {&Sheet::addLayersExpressionOff, "A,C", R"(B\,b,D)", "A,C", R"(\!*,B\,b,D)"},
        {&Sheet::addLayersExpressionOnEx, "A", "A", R"(B\,b,C,D)", R"(\!*,A)"},
        {&Sheet::addLayersExpressionOffEx, R"(B\,b)", "A,C,D", R"(B\,b)", R"(*,\!B\,b)"},
        {&Sheet::applyLayersExpression, R"(\!*)", "", R"(A,B\,b,C,D)", R"(\!*)"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.argument);
        EXPECT_EQ(give(step.request, step.argument), S_OK);
        EXPECT_EQ(text(&Sheet::getVisibleLayers), step.visible);
        EXPECT_EQ(text(&Sheet::getHiddenLayers), step.hidden);
        EXPECT_EQ(text(&Sheet::getLayersExpression), step.expression);
    }

    // The last step hid all four layers, so the clear reports the three that come back on. D is
    // off in the drawing itself and sends nothing.
    m_sheet.note<LayerChangedMessage>([](auto& message) { return message.name.toUTF8(); });
    EXPECT_EQ(m_sheet->clearLayersExpressions(), S_OK);
    EXPECT_THAT(m_sheet.heard(), testing::ElementsAre("A", "B,b", "C"));
}

TEST_F(Layers, WithoutLayersAConverterOrAScene)
{
    CComBSTR answer;
    EXPECT_EQ(m_sheet->getLayersExpression(answer.put()), S_FALSE);
    EXPECT_EQ(answer.get(), nullptr);
    EXPECT_EQ(text(&Sheet::getVisibleLayers), "");

    load();
    EXPECT_EQ(m_sheet->getLayersExpression(nullptr), S_OK);
    EXPECT_EQ(m_sheet->getVisibleLayers(nullptr), E_FAIL);
    {
        const ClassRegistration noConverter(CLSID_ZrLayersConverter,
                                            []() -> CComPtr<IUnknown> { throw ComError(REGDB_E_CLASSNOTREG); });
        EXPECT_EQ(m_sheet->getHiddenLayers(answer.put()), E_FAIL);
        EXPECT_EQ(give(&Sheet::applyLayersExpression, "*"), S_OK);
        EXPECT_EQ(give(&Sheet::addLayersExpressionOnEx, "D"), S_OK);
    }
    // Either request made without the converter would have shown D had it taken effect. D is still
    // hidden, so their S_OK came with no change.
    EXPECT_EQ(text(&Sheet::getHiddenLayers), "D");

    m_sheet->destroyScene();
    EXPECT_EQ(give(&Sheet::applyLayersExpression, "*"), S_OK);
    EXPECT_EQ(give(&Sheet::addLayersExpressionOn, "*"), E_FAIL);
    EXPECT_EQ(m_sheet->clearLayersExpressions(), E_FAIL);
}

} // namespace
