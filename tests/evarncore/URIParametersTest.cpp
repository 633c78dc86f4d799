/*
 * Checks how a sheet turns "key=value" texts into view, layer and command requests, and how its
 * state survives a trip through a byte stream. Texts go in through `execute` as a list or through
 * `loadFrom` as bytes, and `state` reads the list back. The `stored` functions build the bytes
 * without the sheet's help, so that saved and damaged streams can be spelled out exactly.
 */
#include "evarncore/RequestsFixture.h"

namespace {

using namespace TestSupport;
using testing::ElementsAre;
using testing::IsEmpty;
using Texts = std::vector<GVZString>;

/// Takes bytes until it holds `room` of them.
struct Sink final : GVZOutputStream
{
    void flush() override {}
    std::size_t write(const void* buffer, std::size_t size) override
    {
        // A short count tells the writer that the sink is full. `room` must not be set below what
        // is already held, or the subtraction wraps around.
        size = std::min(size, room - bytes.size());
        bytes.append(static_cast<const char*>(buffer), size);
        return size;
    }

    std::string bytes;
    std::size_t room = std::string::npos;
};

std::string stored(std::uint64_t number)
{
    std::string bytes;
    for (int shift = 0; shift < 64; shift += 8)
        bytes += static_cast<char>(number >> shift);
    return bytes;
}

std::string stored(std::string_view ascii)
{
    // The length counts characters, but each takes two bytes, low byte first: "ab" becomes 2 as an
    // eight-byte number, then 61 00 62 00.
    std::string bytes = stored(ascii.size());
    for (const char c : ascii)
        bytes += {c, '\0'};
    return bytes;
}

class URIParameters : public RequestsFixture
{
protected:
    URIParameters()
        : RequestsFixture({graphics("plan", R"((View "Plan" 0 0 9 9)(Layer "A")(Layer "b=*, c")(Layer "D"))")})
    {
        m_sheet.note<ExecuteCommandMessage>([](auto& message) { return utf8(message.command.view()); });
    }

    HRESULT execute(const Texts& list) { return m_sheet->executeURLParameters(&list); }
    HRESULT loadFrom(std::string_view bytes) { return m_sheet->loadURIParameters(streamOver(bytes).get()); }
    Texts state()
    {
        Texts list{u"left over"};
        EXPECT_EQ(m_sheet->getInitialURIParameters(&list), S_OK);
        return list;
    }
};

TEST_F(URIParameters, ASavedViewAndLayersComeBack)
{
    EXPECT_THAT(state(), IsEmpty());
    load();
    const std::string layers = R"(layersexpression=*,\!b=\*\, c)";
    for (const std::string view : {"view=0.500000,1.000000,2.000000,3.000000", "view=Plan"}) {
        ASSERT_EQ(execute({view.c_str(), layers.c_str()}), S_OK);
        const EVarnBox shown = m_sheet.contents().currentView.paper;
        Sink saved;
        EXPECT_EQ(m_sheet->saveURIParameters(&saved), S_OK);
        EXPECT_EQ(saved.bytes, stored(2) + stored(view) + stored(layers));

        ASSERT_EQ(execute({"view=7,7,8,8", "layerson=*", "layersoff=A,D"}), S_OK);
        EXPECT_EQ(text(&ZrEVarnSection::getHiddenLayers), "A,D");
        EXPECT_EQ(loadFrom(saved.bytes), S_OK);
        EXPECT_THAT(state(), ElementsAre(GVZString(view), GVZString(layers)));
        EXPECT_EQ(m_sheet.contents().currentView.paper, shown);
    }

    Sink full;
    // The count and the first length take 16 of the 20 bytes, so the first text is cut after two
    // characters.
    full.room = 20;
    EXPECT_EQ(m_sheet->saveURIParameters(&full), E_FAIL);
}

TEST_F(URIParameters, KeysIgnoreCaseAndANamedViewOutranksLaterViews)
{
    load();
    // A text is split at its first "=", so "Print=All" arrives whole. Texts without one and
    // unknown keys are passed over, while an empty command is still sent.
    EXPECT_EQ(
        execute({"command", "other=1", "view=", "NamedView=Plan,1", "VIEW=1,2,3,4", "Command=Print=All", "command="}),
        S_OK);
    EXPECT_EQ(text(&ZrEVarnSection::getViewString), "Plan");
    EXPECT_THAT(m_sheet.heard(), ElementsAre("Print=All", ""));
}

TEST_F(URIParameters, AFailureStopsTheListAndIsReturnedButAHandlersExceptionDoesNot)
{
    m_sheet.on<SetEVarnViewMessage>([](auto&) { throw GVZIOException(u"from the host"); });
    EXPECT_EQ(execute({"view=1,2,3,4", "command=after"}), S_OK);
    m_sheet->destroyScene();
    EXPECT_EQ(execute({"command=before", "layersoff=A", "command=never"}), E_FAIL);
    EXPECT_THAT(m_sheet.heard(), ElementsAre("after", "before"));
}

TEST_F(URIParameters, AStreamThatEndsEarlyExecutesNothingWhateverItClaims)
{
    const std::string first = stored("command=one");
    const std::string whole = stored(2) + first + stored(std::string("command=two") + '\0' + std::string(9000, 'x'));
    constexpr std::uint64_t kHuge = std::uint64_t{1} << 60;
    // These end before the count, inside the first length, one byte short, and after an impossible
    // count or length. "command=one" is complete in three of them and still must not run.
    for (const std::string& damaged : {std::string(), whole.substr(0, 12), whole.substr(0, whole.size() - 1),
                                       stored(kHuge) + first, stored(2) + first + stored(kHuge) + "ab"})
        EXPECT_EQ(loadFrom(damaged), E_FAIL);
    EXPECT_THAT(m_sheet.heard(), IsEmpty());

    EXPECT_EQ(loadFrom(whole), S_OK);
    EXPECT_THAT(m_sheet.heard(), ElementsAre("one", "two"));
}

} // namespace
