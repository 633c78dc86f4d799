#include "k2dtoolkit/MemoryStream.h"
#include "k2dtoolkit/Runs.h"

#include <gtest/gtest.h>

#include <random>
#include <set>

using namespace TestSupport;
using namespace std::string_literals;

namespace {

constexpr int kLZ = KT_Stream_Context::kLZ_Compression;
constexpr int kZLib = KT_Stream_Context::kZLib_Compression;

/// Opcodes, noise and repeats near and far.
std::string drawing(std::size_t size)
{
    std::mt19937 random;
    std::string text = "(DashPattern (LineStyle ";
    while (text.size() < size) {
        text += "(Layer " + std::to_string(random() % 5000) + ")" + std::string(random() % 40, 'z');
        for (auto noise = random() % 8 == 0 ? random() % 400 : 0; noise > 0; --noise)
            text += static_cast<char>(random());
        text += text.substr(text.size() - 1 - random() % std::min<std::size_t>(text.size(), 66000), random() % 400);
    }
    return text;
}

struct Form
{
    const char* name;
    int mode;
    int version;
    std::string (*compress)(std::string_view);
};
const Form kForms[] = {
    {"zlib", kZLib, 600, [](std::string_view plain) { return zlibRun(plain, false); }},
    {"zlibWithDictionary", kZLib, 600, [](std::string_view plain) { return zlibRun(plain, true); }},
    {"lzByIndex", kLZ, 22, [](std::string_view plain) { return lzRun(plain, 22); }},
    {"lzByDistance", kLZ, 23, [](std::string_view plain) { return lzRun(plain, 23); }},
};

struct Decompression : testing::TestWithParam<Form>
{
    static void open(KT_Stream_Context& stream)
    {
        stream.set_version(GetParam().version / 100, GetParam().version % 100);
        stream.set_decompression_mode(GetParam().mode);
    }
};
INSTANTIATE_TEST_SUITE_P(, Decompression, testing::ValuesIn(kForms), [](auto& form) { return form.param.name; });

TEST_P(Decompression, TwoRunsBackToBackDecodeExactlyAtAnyPace)
{
    const std::string first = drawing(300000), second = drawing(700);
    const std::string bytes = GetParam().compress(first) + "}{" + GetParam().compress(second) + "}plain";
    for (const Delivery& delivery : kDeliveries) {
        for (const std::size_t request : {1, 7, 4096, 1000000}) {
            SCOPED_TRACE(testing::Message() << "source " << delivery.atMost << ", request " << request);
            MemoryStream stream(bytes, delivery);
            for (const std::string& expected : {first + "{", second + "plain"}) {
                open(stream);
                std::string read;
                while (read.size() < expected.size())
                    read += take(stream, std::min(request, expected.size() - read.size()));
                ASSERT_TRUE(read == expected);
            }
            EXPECT_EQ(take(stream, 1), "<3>");
        }
    }
}

TEST_P(Decompression, ASeekAcrossTheEndOfARunGoesOnInThePlainBytes)
{
    const std::string plain = drawing(10000);
    const std::string bytes = GetParam().compress(plain) + "}abc" + std::string(600, '-') + "end";
    for (const Delivery& delivery : kDeliveries) {
        for (const int past : {0, 1, 603}) {
            MemoryStream stream(bytes, delivery);
            open(stream);
            stream.skip_ahead(static_cast<int>(plain.size()) + past);
            EXPECT_EQ(take(stream, 2), past == 0 ? "ab" : past == 1 ? "bc" : "en");
        }
    }
}

TEST_P(Decompression, ARunThatIsCutOffOrNotClosedIsReported)
{
    const std::string plain = drawing(200).substr(0, 200);
    const std::string run = GetParam().compress(plain);
    for (std::size_t length = 0; length <= run.size(); ++length) {
        MemoryStream stream(std::string_view(run).substr(0, length));
        open(stream);
        std::string read, byte;
        while ((byte = take(stream, 1)).size() == 1)
            read += byte;
        EXPECT_TRUE(plain.starts_with(read) && byte == "<3>" && stream.in_compressed_run()) << length;
    }

    const std::string unclosed = run + "x";
    MemoryStream stream(unclosed);
    open(stream);
    EXPECT_EQ(take(stream, 201), "<2>");
    EXPECT_EQ(take(stream, 200), plain);
}

TEST(LZ, DecodesTokensWrittenByHand)
{
    const std::tuple<int, std::string, std::string> cases[] = {
        {22,
         "\x0F\x03"
         "eighteen literals!\0}"s,
         "eighteen literals!"},
        {22,
         "\x15"
         "abcde\x01\x00\0}"s,
         "abcdebcde"},
        {23,
         "\x15"
         "abcde\x04\x00\0}"s,
         "abcdeabcd"},
        {23, "\x90\xD2\x34\0}"s, "(DashPattern"},
        {23,
         "\xF2"
         "ab\x01\x01\x00\0}"s,
         "ababababababababababa"},
        {22, "\x31x\x00\x00\0}"s, "xxxxxxx"},
        // The longest token: 270 literals and a match of 273.
        {22, "\xFF\xFF" + std::string(270, 'q') + "\xFF\x00\x00\0}"s, std::string(543, 'q')},
        {23, "\x10\xD3\x34\0}"s, "<2>"},
        {22, "\x11x\x01\x00\0}"s, "<2>"},
    };
    for (const auto& [version, run, plain] : cases) {
        MemoryStream stream(run);
        stream.set_version(0, version);
        stream.set_decompression_mode(kLZ);
        EXPECT_EQ(take(stream, plain.size()), plain);
    }
}

TEST(ZLib, TheEndActionDropsTheLeftoverAndBringsBackTheStreamsOwnActions)
{
    const std::string bytes = zlibRun("data", false) + "}" + std::string(1000, 'x');
    MemoryStream stream(bytes);
    const auto ownRead = stream.actions().read;
    stream.set_decompression_mode(kZLib);
    EXPECT_EQ(take(stream, 5), "datax");
    EXPECT_NE(stream.actions().read, ownRead);
    EXPECT_EQ(stream.actions().end(stream), KT_Result::Success);
    EXPECT_EQ(stream.actions().read, ownRead);
    EXPECT_EQ(take(stream, 1), "<3>");
}

TEST(ZLib, ReportsDamageAndAForeignDictionary)
{
    for (const auto& [at, result] : {std::pair(0, "<2>"), std::pair(3, "<10>")}) {
        std::string run = zlibRun("data", true);
        run[at] ^= 1;
        MemoryStream stream(run);
        stream.set_decompression_mode(kZLib);
        EXPECT_EQ(take(stream, 4), result);
    }
}

TEST(Dictionary, HasItsPartsInTheirPlaces)
{
    const auto block = KT_Dictionary::for_lz();
    const std::string bytes(block.begin(), block.end());
    const std::string header = "{\x04\x04\0\0\x01\0\0"s;
    EXPECT_EQ(bytes.substr(55, 26), "(CodePage " + header + "\0\0\0\xFF\0\0\x80\xFF"s);
    EXPECT_EQ(bytes.substr(1097, 11), "(NamedView ");
    EXPECT_EQ(bytes.substr(11467, 12), header + "\xFF\xFF\xFF\xFF");

    const std::string digits = bytes.substr(1464, 10003);
    std::set<std::string> seen;
    for (std::size_t at = 0; at + 4 <= digits.size(); ++at)
        seen.insert(digits.substr(at, 4));
    EXPECT_TRUE(digits.starts_with("0000") && digits.find_first_not_of("0123456789") == std::string::npos);
    EXPECT_EQ(seen.size(), 10000U);

    int differing = 0;
    for (std::size_t entry = 0; entry < 256; ++entry)
        differing += bytes.substr(11475 + 4 * entry, 4) != bytes.substr(12499 + 4 * entry, 4);
    EXPECT_EQ(differing, 200);
}

} // namespace
