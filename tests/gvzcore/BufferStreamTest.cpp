/*
 * Tests the buffered input stream, which reads a block or forwards to a chained stream, and the
 * buffered output stream, which holds bytes until it passes them on to a sink. The cases sit at
 * the edges: seeks beyond either end, ownership of a stream chained twice, and writes that go past
 * a limit or fail in the sink.
 */
#include "gvzcore/io/BufferInputStream.h"
#include "gvzcore/io/BufferOutputStream.h"
#include "support/Expectations.h"
#include "support/Files.h"
#include "support/Noted.h"

using namespace GVZCore;
using namespace TestSupport;

namespace {

TEST(BufferInputStream, SeeksWithinItsBlockAndAnswersTheOldPosition)
{
    // Every case starts at position 3 of ten bytes, and offsets out of range stop at the nearer
    // end. From the current position 2 leads to 5 and leaves "56789"; from the end -4 leads to 6
    // and leaves "6789".
    const std::tuple<SeekOrigin, int, const char*> cases[] = {
        {SeekOrigin::kStart, -5, "0123456789"},   {SeekOrigin::kStart, 99, ""}, {SeekOrigin::kCurrent, 2, "56789"},
        {SeekOrigin::kCurrent, -9, "0123456789"}, {SeekOrigin::kEnd, 3, ""},    {SeekOrigin::kEnd, -4, "6789"}};
    for (const auto& [origin, offset, rest] : cases) {
        GVZBufferInputStream forwarding;
        forwarding.chainInputStream(std::make_unique<GVZBufferInputStream>("0123456789", 10));
        forwarding.seek(SeekOrigin::kStart, 3);
        EXPECT_EQ(forwarding.seek(origin, offset), 3);
        EXPECT_EQ(forwarding.available(), std::string_view(rest).size());
        EXPECT_EQ(readAll(forwarding, 4), rest);
    }
}

TEST(BufferInputStream, KeepsTheStreamThatItOwnsWhenThatStreamIsChainedAgain)
{
    std::vector<std::string> deleted;
    auto owned = std::make_unique<Noted<GVZBufferInputStream>>(deleted, "source", "0123456789", 10);
    GVZBufferInputStream& source = *owned;
    {
        GVZBufferInputStream forwarding;
        forwarding.chainInputStream(std::move(owned));
        // The argument is the very stream already owned, so dropping the old stream before taking
        // the new one would leave a dangling reference. Passed by reference, it must still be
        // deleted once, with its owner.
        forwarding.chainInputStream(source);
        ASSERT_THAT(deleted, testing::IsEmpty());
        EXPECT_EQ(readAll(forwarding, 4), "0123456789");
    }
    EXPECT_THAT(deleted, testing::ElementsAre("source"));
}

TEST(BufferOutputStream, PassesBytesOnInOrderWhenFullAndWhenDestroyed)
{
    GVZBufferOutputStream sink(2);
    {
        GVZBufferOutputStream stream(4, GVZBufferOutputStream::kNoMaximum, sink);
        stream.write("abc", 3);
        EXPECT_EQ(sink.rawBuffer(), nullptr);
        // Six bytes do not fit behind the three held in a block of 4, so "abc" goes on first, and
        // "defghi" waits until the stream is destroyed.
        stream.write("defghi", 6);
        EXPECT_EQ(sink.view(), "abc");
    }
    EXPECT_THAT(sink.buffer(), testing::ElementsAreArray(std::string_view("abcdefghi")));
}

TEST(BufferOutputStream, ARefusedWriteKeepsWhatIsHeld)
{
    GVZBufferOutputStream limited(6, 10);
    limited.write("abcdef", 6);
    limited.write("ghij", 4); // doubling would pass the maximum, but the bytes fit under it
    EXPECT_EQ(thrownBy([&] { limited.write("k", 1); }),
              "GVZIOException: Cannot resize stream buffer - exceeded requested maximum");
    EXPECT_EQ(limited.view(), "abcdefghij");
    GVZBufferOutputStream capped(16, 4); // its first block would hold more than its maximum
    capped.write("abcd", 4);
    EXPECT_EQ(thrownBy([&] { capped.write("e", 1); }),
              "GVZIOException: Cannot resize stream buffer - exceeded requested maximum");
    EXPECT_EQ(capped.view(), "abcd");

    std::array<char, 3> block;
    GVZBufferOutputStream fixed(block);
    // Only three of the four bytes fit, and the count says so; a write that finds no room at all
    // throws.
    EXPECT_EQ(fixed.write("abcd", 4), 3U);
    EXPECT_EQ(thrownBy([&] { fixed.write("d", 1); }), "GVZIOException: Buffer full");

    // Its destructor meets the same failure again, and keeps it to itself.
    GVZBufferOutputStream ahead(8, GVZBufferOutputStream::kNoMaximum, fixed);
    ahead.write("xy", 2);
    EXPECT_EQ(thrownBy([&] { ahead.flush(); }), "GVZIOException: Buffer full");
    EXPECT_EQ(ahead.view(), "xy");
}

} // namespace
