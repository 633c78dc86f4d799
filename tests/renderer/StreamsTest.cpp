/*
 * Feeds drawings to a scene as byte streams and checks what is recognised, counted and reported.
 * The scripted resource decides how the bytes arrive: in small pieces, with a failure at the end,
 * or with an overstated count. Other tests use the log's callbacks to abort the load or destroy
 * the scene while its call is still running. zlibRun() and lzRun() build the compressed runs that
 * a drawing may contain.
 */
#include "SceneFixture.h"

#include <zlib.h>

#include <thread>

namespace {

using namespace TestSupport;
using namespace std::literals;
using testing::ElementsAre;
using testing::IsEmpty;

using Streams = SceneFixture;

std::string zlibRun(const std::string& plain, int level = Z_BEST_COMPRESSION)
{
    // compressBound gives the most that may be needed; compress2 then sets the size to what it
    // used, and the rest is cut off.
    uLongf size = compressBound(plain.size());
    std::string packed(size, '\0');
    compress2(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(plain.data()),
              plain.size(), level);
    return "(Compressed zlib)" + packed.substr(0, size) + "}";
}

/// A run of one literal token, for up to 14 bytes.
std::string lzRun(const std::string& plain)
{
    // The s suffix keeps the zero byte, at which an ordinary literal would end.
    return "(Compressed lz)"s + static_cast<char>(plain.size()) + plain + "\0}"s;
}

TEST_F(Streams, OpcodesAreFoundAndTheRestIsCountedHoweverTheBytesArrive)
{
    // These bytes are no zlib header, so the run cannot be unpacked and the opcode behind it is
    // lost too.
    const std::string damaged = "(Compressed zlib)\xFF\xFF}(Layer \"Lost\")";
    const struct
    {
        std::string bytes;
        std::string layers;
        // White space is not counted. The four malformed Layer opcodes in one row take 45 bytes
        // with 5 spaces, so 8 + 9 + 12 + 11 = 40 are passed over. A run inside a run is not
        // opened: its header counts as 14.
        int passedOver; // -1: some, as the decompressor's read-ahead decides
    } cases[] = {
        {"", "", 0},
        {"(K2D V06.00)\r\n(Layer \"A\")\n(Layer \"B\" off) (Layer \"A\" off)", "A B-", 0},
        {R"x((Layer "a \"(b)\" \\ é"))x", R"x(a "(b)" \ é)x", 0},
        {"\x01\xFF(Line \"1 2)(Layer \"A\")", "A", 11},
        {"(Layer (Layer \"A\")(Layer \"B\"", "A", 15},
        {"(Layer A)(Layer \"\")(Layer \"A\" no)(Layer \"A\0\")"s, "", 40},
        {"(Node 1 0 0 1)(Node 1 0 0 1 inf)(Placement 0 0 0)", "", 37},
        {"(Layer \"" + std::string(70000, 'x') + "\")(Layer \"A\")", "A", 70009},
        {"(Layer \"A\")" + zlibRun("(Layer \"B\")" + std::string(100000, ' ')) + "(Layer \"C\")", "A B C", 0},
        {zlibRun("(Layer \"})\")", Z_NO_COMPRESSION) + lzRun("(Layer \"B\")") + zlibRun("(Layer \"C\")"), "}) B C", 0},
        {zlibRun(std::string(4085, ' ') + "(Layer \"A\")") + zlibRun("") + "(Layer \"B\")", "A B", 0},
        {zlibRun("(Compressed lz)(Layer \"A\")"), "A", 14},
        {"(Layer \"A\")" + damaged, "A", -1},
        {"(Layer \"A\")" + zlibRun("(Layer \"B\")", Z_NO_COMPRESSION).substr(0, 30), "A", -1},
    };
    for (const auto& row : cases) {
        // Single bytes split opcodes and run headers at each possible place; the largest size
        // exceeds most rows as a whole.
        for (const std::size_t piece : {1, 7, 100000}) {
            SCOPED_TRACE(testing::Message() << "row " << &row - cases << " in pieces of " << piece);
            // A new page drops the streams of the round before, so the stream at 0 is this row's.
            m_scene->BeginPage();
            m_resource.piece = piece;
            ASSERT_EQ(add(row.bytes), S_OK);
            EXPECT_EQ(layers(), row.layers);

            const auto stream = m_scene->Inspect().streams.at(0);
            EXPECT_EQ(stream.size, row.bytes.size());
            // Size and checksum are those of the bytes as delivered, before any run is unpacked.
            EXPECT_EQ(stream.crc32, crc32_z(0, reinterpret_cast<const Bytef*>(row.bytes.data()), row.bytes.size()));
            if (row.passedOver < 0)
                EXPECT_GT(stream.passedOver, 0U);
            else
                EXPECT_EQ(stream.passedOver, static_cast<std::uint64_t>(row.passedOver));
        }
    }
}

TEST_F(Streams, WhatADrawingSaysOfItsSheetIsReported)
{
    add("(K2D V06.01)");
    add(R"((K2D V06.50)(Markup)(Markup)(NoPageCache)(Property "N" "V" "C" "T" "U")(Thumbnail "png" 3 2 4a4B))");
    add(R"((K2D V07.00)(Property "Alone"))");
    // V06.01 passes in silence. V07.00 is reported as an error, yet reading goes on to the
    // property after it. The two Markup opcodes give one report, and missing property fields stay
    // empty.
    EXPECT_THAT(m_log.lines, ElementsAre("warning 23 6.5", "markup 2", "no cache", "property|N|V|C|T|U",
                                         "thumbnail png 3x2 JK", "error 13 7", "property|Alone||||"));
}

TEST_F(Streams, FixedPagesAndImagesAreOnlyCounted)
{
    m_resource.setMIME(u"application/vnd.brmr-package.gvzx-fixedpage+xml");
    EXPECT_EQ(add("(Layer \"A\")"), S_OK);
    std::uint32_t id = 0;
    // The resource still holds the 11 bytes from add(), so the image has the same size.
    EXPECT_EQ(m_scene->AddImage(attachedResource(CLSID_ZrImageResource, m_resource).as<IZrImageResource>().get(), &id),
              S_OK);
    // Images and drawings must not share a number, as SetK2dVisible takes either: hiding this one
    // leaves the stream visible.
    EXPECT_NE(id, m_number);
    EXPECT_EQ(m_scene->SetK2dVisible(id, false), S_OK);

    const EVarnSceneContents contents = m_scene->Inspect();
    EXPECT_THAT(contents.layers, IsEmpty());
    // Here the space counts too, 11 and not 10, because the page is not searched for opcodes.
    EXPECT_EQ(contents.streams.at(0).passedOver, 11U);
    EXPECT_TRUE(contents.streams.at(0).visible);
    EXPECT_EQ(contents.images.at(0).size, 11U);
    EXPECT_FALSE(contents.images.at(0).visible);
}

TEST_F(Streams, AStreamThatCannotBeReadFailsAndSaysWhy)
{
    m_resource.failsAtEnd = true;
    // The damaged run does not end the reading by itself. The resource is read to its end, where
    // its own failure gives the result and the message.
    EXPECT_EQ(add("(Compressed zlib)damaged, so the rest is only drained"), E_FAIL);
    EXPECT_THAT(m_log.lines, ElementsAre("error 1 page.k2d: Bad checksum"));
    EXPECT_THAT(m_scene->Inspect().streams, IsEmpty());
}

TEST_F(Streams, AStreamThatSaysItGaveMoreThanItWasAskedForFails)
{
    m_resource.overstated = 1;
    // One byte too many in the reported count is enough to refuse the stream, which then is not
    // listed.
    EXPECT_EQ(add(std::string(20000, 'k')), E_FAIL);
    EXPECT_THAT(m_log.lines, ElementsAre("error 1 page.k2d: "));
    EXPECT_THAT(m_scene->Inspect().streams, IsEmpty());
}

TEST_F(Streams, AnAbortFromAnotherThreadStopsInMidStreamAndHoldsUntilTheNextPage)
{
    std::uint32_t progress = 0;
    m_resource.piece = 100;
    m_log.onProgress = [&](std::uint32_t count) {
        progress = count;
        EXPECT_TRUE(m_scene->GetDisplayCanvas()->IsBusy());
        // The join makes the receiver wait for Abort() while the load waits for the receiver, so
        // Abort() must return without waiting for the load to end.
        if (count == 300)
            std::jthread([&] { m_scene->Abort(); }).join();
    };
    EXPECT_EQ(add(std::string(1000, ' ')), E_ABORT);
    // The abort still holds: this stream ends before any progress is reported, which leaves the
    // count at 300.
    EXPECT_EQ(add(" "), E_ABORT);
    EXPECT_EQ(progress, 300U);
    EXPECT_FALSE(m_scene->GetDisplayCanvas()->IsBusy());
    EXPECT_THAT(m_log.lines, IsEmpty());

    // A new page lifts the abort, and the count starts afresh.
    m_scene->BeginPage();
    EXPECT_EQ(add(" "), S_OK);
    EXPECT_EQ(progress, 1U);
}

TEST_F(Streams, AReceiverMayDestroyTheSceneWhileAStreamIsRead)
{
    // Past the first block, so that the stream goes on after each of these reports.
    const std::string stream = R"((K2D V07.00)(Property "P")(Thumbnail "png" 1 1 41)(Markup)(Layer "A"))" +
                               std::string(20000, ' ') + R"((Layer "B")(Node 1 0 0 1 1))";
    const struct
    {
        std::string report;
        bool image;
        bool compressed = false; // so that the opcodes after the report arrive with it
    } cases[] = {{"progress", false},
                 {"progress", true},
                 {"error 13 7", false},
                 {"property|P||||", false},
                 {"thumbnail png 1x1 A", false},
                 {"markup 1", false},
                 {"error 13 7", false, true},
                 {"markup 1", false, true}};
    for (const auto& row : cases) {
        SCOPED_TRACE(row.report + (row.image ? " of an image" : "") + (row.compressed ? " in a run" : ""));
        // The row before has destroyed its scene, so each row makes its own on the same bag.
        m_scene = std::make_unique<EVarnScene>(m_bag.get(), &m_factory);
        ASSERT_EQ(m_scene->Create(), S_OK);
        m_scene->SetSceneReceiver(&m_log);
        m_log.lines.clear();
        const auto destroy = [&](const std::string& heard) {
            // This runs inside the scene's own call, which must still finish and return its result
            // after the scene is gone.
            if (heard == row.report)
                m_scene.reset();
        };
        m_log.onProgress = [&](std::uint32_t) { destroy("progress"); };
        m_log.onNote = destroy;
        m_resource.bytes = row.compressed ? zlibRun(stream) : stream;
        std::uint32_t number = 0;
        const HRESULT result =
            row.image
                ? m_scene->AddImage(attachedResource(CLSID_ZrImageResource, m_resource).as<IZrImageResource>().get(),
                                    &number)
                : m_scene->AddK2d(attachedResource(CLSID_ZrGraphicResource, m_resource).as<IZrGraphicResource>().get(),
                                  &number, nullptr);

        // The rest of the stream is passed over, and nothing of it reaches the lists that the scene emptied.
        EXPECT_EQ(result, E_ABORT);
        // Shows that the awaited report came and that its callback ran.
        EXPECT_EQ(m_scene, nullptr);
        // Nothing is reported after the report that destroyed the scene.
        EXPECT_EQ(m_log.lines.empty() ? "progress" : m_log.lines.back(), row.report);
        for (const char16_t* name : {u"LAYERS", u"OBJECTNODES"})
            EXPECT_EQ(countOf(listed(name).get()), 0);
    }
    // The callbacks refer to locals of a round that has ended, so they are replaced before the
    // fixture is torn down.
    m_log.onProgress = [](std::uint32_t) {};
    m_log.onNote = [](const std::string&) {};
}

TEST_F(Streams, ADrawingCannotMakeThePageGrowWithoutEnd)
{
    std::string thumbnails;
    for (int i = 0; i < 100; ++i)
        thumbnails += "(Thumbnail \"png\" 1 1 00)";
    EXPECT_EQ(add(thumbnails), S_OK);
    // The stream succeeds although the log stops at 31 lines for 100 thumbnails: the limit cuts
    // the reports and does not fail the load.
    EXPECT_EQ(m_log.lines.size(), 31U);
}

} // namespace
