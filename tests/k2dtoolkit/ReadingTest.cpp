/*
 * Feeds short texts through MemoryStream to the stream's reading calls and to dash patterns, and
 * compares values, results and written bytes. Where an interruption could lose state, a case runs
 * under each entry of kDeliveries, and patiently repeats the call on the same objects, so progress
 * has to survive between calls. A final take then shows where reading stopped. The ring buffer and
 * the matrix are tested directly, without a stream.
 */
#include "k2dtoolkit/Matrix.h"
#include "k2dtoolkit/MemoryStream.h"
#include "k2dtoolkit/Opcode.h"

#include <gmock/gmock.h>

using namespace TestSupport;
using testing::ElementsAre;

namespace {

TEST(FIFO, KeepsItsOrderWhenItWrapsAndGrows)
{
    KT_FIFO<char> ring;
    std::string out(9, '?');
    ASSERT_EQ(ring.add(6, "......"), KT_Result::Success);
    // One dot stays in front, so the next three bytes bring the total passed through to nine while
    // the capacity is still 8: the ring has to reuse freed room.
    ring.remove(5);
    ASSERT_EQ(ring.add(3, "bcd"), KT_Result::Success);
    ring.fetch(2, 2, out.data());
    EXPECT_TRUE(ring.capacity() == 8 && out.starts_with("cd"));

    // With the last dot gone the ring holds "bcd". Putting 'a' in front makes four bytes, and five
    // more make nine, which no longer fit in 8 and force the growth to 12.
    ring.remove(1);
    ASSERT_EQ(ring.add_front('a'), KT_Result::Success);
    ASSERT_EQ(ring.add(5, "efghi"), KT_Result::Success);
    // INT_MAX on top of the nine held bytes overflows an int. The refusal has to leave both the
    // content and the capacity of 12 as they were.
    EXPECT_EQ(ring.add(INT_MAX, nullptr), KT_Result::Out_Of_Memory);
    ring.pop(9, out.data());
    EXPECT_EQ(out, "abcdefghi");
    EXPECT_EQ(ring.capacity(), 12);
}

TEST(BufferedReading, LosesNothingToAShortReadAndPutsBackInFront)
{
    MemoryStream stream("abcdef", {INT_MAX, false, true});
    // Seven bytes are asked for and six exist, so the read fails, but the six that did arrive must
    // stay available to the reads below.
    EXPECT_EQ(take(stream, 7), "<3>");
    EXPECT_EQ(take(stream, 1), "a");
    EXPECT_EQ(stream.put_back('a'), KT_Result::Success);
    EXPECT_EQ(take(stream, 2), "ab");
    stream.skip_ahead(2);
    EXPECT_EQ(take(stream, 2), "ef");
    // A byte that was put back no longer counts as read: 1 - 1 + 2 + 2 + 2 = 6.
    EXPECT_EQ(stream.position(), 6);
}

TEST(BufferedReading, ReadsIntegersHoweverTheyArrive)
{
    // The expected text is the number followed by the next unread byte, so the delimiter must not
    // be consumed. Blanks may stand before the sign and after it. "12" fails because the text ends
    // before anything shows that the number is complete. The failing large values lie one above
    // the 32-bit maximum and beyond 64 bits.
    const std::pair<const char*, const char*> cases[] = {{"  -  42 ", "-42 "},
                                                         {"+7,", "7,"},
                                                         {"x", "<2>"},
                                                         {"2147483647)", "2147483647)"},
                                                         {"-2147483648)", "-2147483648)"},
                                                         {"2147483648)", "<2>"},
                                                         {"12", "<3>"},
                                                         {"99999999999999999999999)", "<2>"}};
    for (const auto& [text, outcome] : cases) {
        for (const Delivery& delivery : kDeliveries) {
            MemoryStream stream(text, delivery);
            std::int32_t value = 0;
            const int result = patiently([&] { return stream.read_ascii_integer(value); });
            EXPECT_EQ(result == 0 ? std::to_string(value) + take(stream, 1) : "<" + std::to_string(result) + ">",
                      outcome);
        }
    }
}

TEST(DashPattern, IsReadAlsoWhenInterrupted)
{
    for (const Delivery& delivery : kDeliveries) {
        // The value 65539 is cut to 16 bits and becomes 3. The quoted parenthesis inside the
        // nested option must not close anything; the pattern ends at the second bare one after it.
        MemoryStream stream(" 4 1, 2,65539 (more ')'))3)9 8,8)!", delivery);
        KT_Opcode opcode;
        KT_Dash_Pattern pattern;
        // The second pass reads "3)", a number without a list, so the pattern takes the new number
        // and keeps the values of the first pass.
        for (const int number : {4, 3}) {
            EXPECT_EQ(patiently([&] { return pattern.read(opcode, stream); }), KT_Result::Success);
            EXPECT_TRUE(pattern.materialized() && pattern.number() == number);
            EXPECT_THAT(pattern.values(), ElementsAre(1, 2, 3));
        }
        EXPECT_EQ(patiently([&] { return pattern.skip(opcode, stream); }), KT_Result::Success);
        EXPECT_EQ(take(stream, 1), "!");
    }
}

TEST(DashPattern, RefusesWhatItCannotHold)
{
    // Number 1 is followed by 32768 values, one more than a 16-bit count can express.
    std::string operands = "1 1";
    for (int i = 0; i < 32767; ++i)
        operands += ",1";
    operands += ")";
    MemoryStream stream(operands);
    KT_Opcode text, binary(KT_Opcode::Form::Extended_Binary);
    KT_Dash_Pattern pattern;
    // The wrong form is refused before a byte is consumed, since the next read still finds all the
    // operands.
    EXPECT_EQ(pattern.read(binary, stream), KT_Result::Wrong_Opcode_Form);
    EXPECT_EQ(pattern.read(text, stream), KT_Result::Corrupt_Data);
    EXPECT_EQ(pattern.set(1, 3, nullptr), KT_Result::Invalid_Argument);
    // The values read before the limit remain, and assigning a pattern to itself must not lose
    // them.
    EXPECT_EQ(pattern.assign(pattern).values().size(), 32767U);
    // A constructor cannot return a result, so the copy's refusal arrives as a thrown KT_Result.
    EXPECT_THROW(KT_Dash_Pattern{pattern}, KT_Result);
}

TEST(DashPattern, SetRefusesAnOddOrNegativeCountAndKeepsWhatItHad)
{
    const std::int16_t values[] = {4, 2, 4, 2};
    // -2 is even and needs the check for a negative count; -32768 has no positive counterpart in
    // 16 bits.
    for (const std::int16_t count : std::initializer_list<std::int16_t>{3, -1, -2, -32768}) {
        KT_Dash_Pattern pattern;
        ASSERT_EQ(pattern.set(9, 2, values), KT_Result::Success);
        EXPECT_EQ(pattern.set(1, count, values), KT_Result::Invalid_Argument) << count;
        EXPECT_TRUE(pattern.number() == 9 && pattern.count() == 2) << count;
        EXPECT_THAT(pattern.values(), ElementsAre(4, 2)) << count;
    }
}

TEST(DashPattern, ThatWasReadWithAnOddCountIsRefusedBySyncAsAResult)
{
    MemoryStream stream(" 5 1,2,3)");
    KT_Opcode opcode;
    KT_Dash_Pattern pattern;
    // Reading accepts the odd count that set refuses, so sync is where such a pattern has to be
    // stopped.
    ASSERT_EQ(pattern.read(opcode, stream), KT_Result::Success);
    ASSERT_EQ(pattern.count(), 3);

    KT_Result result;
    EXPECT_NO_THROW(result = pattern.sync(stream));
    EXPECT_EQ(result, KT_Result::Invalid_Argument);
    // The refusal comes before any output and before the stream's current pattern changes.
    EXPECT_EQ(stream.written, "");
    EXPECT_TRUE(stream.current_dash_pattern().equals(KT_Dash_Pattern::kNull));
}

TEST(DashPattern, IsWrittenWithItsValuesUnlessTheStreamKnowsThem)
{
    const std::int16_t values[] = {10, 5, 10, 5, 10, 5, 2, 2};
    KT_Dash_Pattern pattern;
    ASSERT_EQ(pattern.set(7, 8, values), KT_Result::Success);
    MemoryStream stream;
    // The argument is evaluated first, so its output is already in the stream when it is taken out
    // here. Emptying the string keeps each check to one call's output.
    const auto written = [&](KT_Result result) {
        EXPECT_EQ(result, KT_Result::Success);
        return std::exchange(stream.written, {});
    };

    EXPECT_EQ(written(pattern.sync(stream)), "\r\n(DashPattern 7 \r\n\t10,5,10,5,10,5,\r\n\t2,2)");
    // The stream already has this pattern as its current one, so nothing is written.
    EXPECT_EQ(written(pattern.sync(stream)), "");

    stream.set_tab_level(3);
    stream.define_dash_pattern(std::make_unique<KT_Dash_Pattern>());
    stream.define_dash_pattern(std::make_unique<KT_Dash_Pattern>(pattern));
    // The stream holds a definition 7 with equal values, so the number is enough. Tab level 3
    // gives the three blanks.
    EXPECT_EQ(written(pattern.serialize(stream)), "\r\n   (DashPattern 7)");

    stream.set_no_line_break(true);
    // The values now differ from those of definition 7, so they are written out again.
    ASSERT_EQ(pattern.set(7, 2, values), KT_Result::Success);
    EXPECT_EQ(written(pattern.serialize(stream)), "(DashPattern 7 \t10,5)");
    EXPECT_EQ(written(KT_Dash_Pattern::kNull.serialize(stream)), "(DashPattern -1)");

    stream.set_dash_pattern_handler(
        [](KT_Dash_Pattern& given, KT_Stream_Context& context) { return context.write_ascii_integer(given.number()); });
    EXPECT_EQ(written(pattern.process(stream)), "7");
}

TEST(DashPattern, ANullDefinitionDefinesNothing)
{
    MemoryStream stream;
    // Null definitions come before, between and after the two real ones, and neither of those may
    // be lost or replaced.
    for (const std::int32_t number : {7, 8}) {
        stream.define_dash_pattern(nullptr);
        auto pattern = std::make_unique<KT_Dash_Pattern>();
        pattern->assign_number(number);
        stream.define_dash_pattern(std::move(pattern));
    }
    stream.define_dash_pattern(nullptr);
    for (const std::int32_t number : {7, 8}) {
        const KT_Dash_Pattern* defined = stream.find_dash_pattern(number);
        EXPECT_TRUE(defined && defined->number() == number) << number;
    }
}

TEST(DashPattern, IsIgnoredByANullHandlerAsByTheDefaultOne)
{
    MemoryStream stream;
    KT_Dash_Pattern pattern;
    stream.set_dash_pattern_handler(nullptr);
    EXPECT_EQ(pattern.process(stream), KT_Result::Success);
}

TEST(Matrix4x4, TheAdjointUndoesATransformAndOnlyAPositiveWDivides)
{
    // Points are row vectors: x = 2 * -4 + 5 = -3, y = 1 * 2 + 3 * 1 + 6 = 11 and z = 1 + 3 + 7 =
    // 11. Source and destination are the same point, so no coordinate may be overwritten while it
    // is still needed.
    KT_Matrix4x4 matrix{{{{0, 2, 1, 0}, {-4, 0, 0, 0}, {0, 1, 1, 0}, {5, 6, 7, 1}}}};
    KT_Point3D point{1, 2, 3};
    matrix.transform(point, point);
    EXPECT_THAT(point, testing::FieldsAre(-3, 11, 11));
    // The adjoint is the inverse times the determinant, here 4. The transform then yields w = 4,
    // and dividing by it restores the point.
    matrix.adjoint(matrix);
    matrix.transform(point, point);
    EXPECT_THAT(point, testing::FieldsAre(1, 2, 3));

    KT_Matrix4x4 mirrored;
    // Now w is -2. Dividing would give (-0.5, -1, -1.5), so the unchanged point shows that a
    // negative w is ignored.
    mirrored.m[3][3] = -2;
    mirrored.transform(point, point);
    EXPECT_THAT(point, testing::FieldsAre(1, 2, 3));
}

} // namespace
