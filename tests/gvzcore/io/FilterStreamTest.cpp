/*
 * Checks the streams that inflate, decrypt or buffer what they read from another stream, alone and
 * stacked on one another. Each test builds its input in memory, hands it to a filter as its
 * source, and compares the bytes that come out or the text of the exception. Filters pull from
 * their source, so a failure below has to come up through the outermost read. Stacking order
 * matters: an encrypted resource is decrypted first and inflated afterwards.
 */
#include "gvzcore/io/BufferInputStream.h"
#include "gvzcore/io/DecompressingInputStream.h"
#include "gvzcore/io/DecryptingInputStream.h"
#include "gvzcore/zip/ZipFileDescriptor.h"
#include "support/Expectations.h"
#include "support/Files.h"
#include "support/PackageBuilder.h"

using namespace GVZCore;
using namespace TestSupport;
using namespace std::string_literals;

namespace {

constexpr char kDataError[] = "GVZZlibDataException: ZLIB data error occured";

/// A stored block that is not the last, which is also how a flush ends.
const std::string kUnfinished = "\x00\x03\x00\xFC\xFF"s + "abc";

/// Callers may stop as soon as nothing is available.
std::string readWhileAvailable(GVZInputStream& stream, std::size_t request)
{
    std::string all;
    std::string block(request, '\0');
    // Ends only when available() says 0 or a read throws, so a stream that kept promising bytes
    // and gave none would loop for ever.
    while (stream.available() != 0)
        all.append(block, 0, stream.read(block.data(), request));
    return all;
}

TEST(DecompressingInputStream, DeliversEverythingWhateverTheRequestSize)
{
    // Zeros leave far more output inside zlib than there is input left.
    for (const std::string& plain : {std::string(100000, '\0'), noisyText(200000), ""s}) {
        // 16383 and 16384 lie on either side of 16 KiB, and 300000 is more than the longest text.
        for (const std::size_t request : {1, 1000, 16383, 16384, 300000}) {
            SCOPED_TRACE(testing::Message() << plain.size() << " bytes in requests of " << request);
            GVZDecompressingInputStream stream(streamOver(deflated(plain)));
            EXPECT_EQ(stream.read(nullptr, 0), 0u);
            EXPECT_TRUE(readWhileAvailable(stream, request) == plain);
            EXPECT_EQ(readAll(stream), "");
        }
    }
}

TEST(DecompressingInputStream, EndsNormallyOnlyBetweenBlocks)
{
    // Input may stop after a whole stored block, with or without the empty one that a flush
    // appends, and bytes behind the last block are not taken for data.
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {kUnfinished, "abc"},
        {kUnfinished + "\x00\x00\x00\xFF\xFF"s, "abc"},
        {deflated("abc") + "trailing", "abc"},
    };
    for (const auto& [data, plain] : cases) {
        for (const std::size_t request : {3, 100}) {
            GVZDecompressingInputStream stream(streamOver(data));
            EXPECT_EQ(readAll(stream, request), plain);
        }
    }

    const std::string whole = deflated(noisyText(300));
    // Starts at 1 because no input at all ends normally, as the first case above shows.
    for (std::size_t length = 1; length < whole.size(); ++length) {
        GVZDecompressingInputStream stream(streamOver(whole.substr(0, length)));
        ASSERT_EQ(thrownBy([&] { readWhileAvailable(stream, 10); }), kDataError) << "cut to " << length;
    }
}

TEST(DecompressingInputStream, CorruptDataMetWhileLookingAheadIsADataErrorThatStays)
{
    // The low three bits of 0xFF announce a last block of the reserved type 3. The error comes
    // with the very first byte asked for, although the "abc" before it is sound.
    GVZDecompressingInputStream stream(streamOver(kUnfinished + "\xFF\xFF"));
    char byte = 0;
    EXPECT_EQ(thrownBy([&] { stream.read(&byte, 1); }), kDataError);
    EXPECT_EQ(thrownBy([&] { stream.read(&byte, 1); }), kDataError);
}

TEST(DecompressingInputStream, AnEarlyEndDoesNotHideTheChecksumOfItsSource)
{
    // The deflated data ends long before the entry does. The checksum can only be compared once
    // the 100000 bytes behind it have been read too, so the inflating stream has to drain its
    // source before it reports an end.
    GVZZipFileDescriptor zip(
        streamOver(zipArchive({{.name = "a", .content = deflated("abc") + noisyText(100000), .recordedCRC = 1}})));
    zip.open();
    GVZDecompressingInputStream stream(zip.unzip(u"a"));
    EXPECT_EQ(thrownBy([&] { readAll(stream); }), "GVZIOException: Internal zip library error occured");
}

TEST(DecryptingInputStream, OpensAnEncryptedResourceWithItsPasswordOnly)
{
    const std::string plain = noisyText(50000);
    const auto read = [&](const char* written, const char* given) {
        GVZDecompressingInputStream stream(
            std::make_unique<GVZDecryptingInputStream>(streamOver(encryptedResource(plain, written)), given));
        return readAll(stream, 777);
    };
    EXPECT_TRUE(read("pässword", "pässword") == plain);
    EXPECT_TRUE(read("", "") == plain);
    // A wrong password shows only in the inflating stream, which cannot make sense of what the
    // decrypting one hands it.
    EXPECT_EQ(thrownBy([&] { read("pässword", "password"); }), kDataError);
}

TEST(DecryptingInputStream, SeeksItsSourceAndKeepsItsKeys)
{
    // The four clear bytes are passed by seeking, so the keys must still be in their first state
    // where the encrypted text begins.
    GVZDecryptingInputStream stream(streamOver("skip" + encrypted("plain", "key")), "key");
    EXPECT_EQ(stream.seek(SeekOrigin::kStart, 4), 0);
    EXPECT_EQ(stream.available(), 5u);
    EXPECT_EQ(readAll(stream, 2), "plain");
}

TEST(FilterStreams, FailWhenTheirSourceSaysItGaveMoreThanItWasAskedFor)
{
    using Filter = std::unique_ptr<GVZInputStream> (*)(std::unique_ptr<GVZInputStream>);
    const struct
    {
        const char* name;
        Filter filter;
    } cases[] = {
        {"inflating",
         [](std::unique_ptr<GVZInputStream> source) -> std::unique_ptr<GVZInputStream> {
             return std::make_unique<GVZDecompressingInputStream>(std::move(source));
         }},
        {"decrypting",
         [](std::unique_ptr<GVZInputStream> source) -> std::unique_ptr<GVZInputStream> {
             return std::make_unique<GVZDecryptingInputStream>(std::move(source), "key");
         }},
        {"chained",
         [](std::unique_ptr<GVZInputStream> source) -> std::unique_ptr<GVZInputStream> {
             auto chaining = std::make_unique<GVZBufferInputStream>();
             chaining->chainInputStream(std::move(source));
             return chaining;
         }},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        auto source = std::make_unique<OverstatingStream>(kUnfinished);
        // A filter has to compare this count with what it asked for before using it.
        source->overstated = 40000;
        const auto stream = row.filter(std::move(source));
        EXPECT_EQ(thrownBy([&] { readAll(*stream, 100); }), "GVZIOException: File read error");
    }
}

TEST(FilterStreams, NeedASource)
{
    GVZDecompressingInputStream inflating(nullptr);
    const std::string uninitialized = "GVZIOException: Decompression stream failed to initialize";
    EXPECT_EQ(thrownBy([&] { inflating.available(); }), uninitialized);
    EXPECT_EQ(thrownBy([&] { readAll(inflating); }), uninitialized);
    EXPECT_EQ(thrownBy([&] { inflating.seek(SeekOrigin::kStart, 0); }),
              "GVZNotImplementedException: Seeking not permitted on this stream");

    // Unlike the inflating stream, this one answers available() with 0 when it has no source, and
    // fails only on reading.
    GVZDecryptingInputStream decrypting(nullptr, "key");
    EXPECT_EQ(decrypting.available(), 0u);
    EXPECT_EQ(thrownBy([&] { readAll(decrypting); }),
              "GVZIllegalStateException: An input stream has not been linked to the Decrypting stream.");
}

} // namespace
