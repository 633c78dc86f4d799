/*
 * Checks what a font queue hands to the scene when a font's claimed size, the bytes its stream
 * delivers and the counts it reports do not agree. A fake font goes into the queue, addTo reads it
 * into the fixture's scene, and Inspect shows what was taken by size and CRC-32. Readings of a
 * byte counter around addTo bound the memory that a false claim can cost. All rows share one
 * scene, so each clears it and begins a page first.
 */
#include "evarncore/sheet/FontQueue.h"

#include "renderer/SceneFixture.h"
#include "support/Allocations.h"

#include <zlib.h>

#include <algorithm>
#include <string>

namespace {

using namespace TestSupport;

/// A font whose resource claims a size of its own, and whose stream delivers its bytes in pieces, saying that it gave
/// `overstated` bytes more than it did.
class ClaimedFont final : public ComObject<IZrResource, IZrFontResource>
{
public:
    ClaimedFont(std::uint32_t claimed, std::string bytes, std::size_t piece, std::uint32_t overstated)
        : m_claimed(claimed), m_bytes(std::move(bytes)), m_piece(piece), m_overstated(overstated)
    {}

    HRESULT get_Href(BSTR* href) override { return returnText(href, u"fonts/claimed"); }
    HRESULT get_MimeType(BSTR* /*mimeType*/) override { return E_NOTIMPL; }
    HRESULT get_ObjectID(BSTR* /*objectID*/) override { return E_NOTIMPL; }
    HRESULT get_Role(BSTR* /*role*/) override { return E_NOTIMPL; }
    HRESULT get_Size(std::uint32_t* bytes) override
    {
        *bytes = m_claimed;
        return S_OK;
    }
    HRESULT get_Stream(IStream** stream) override
    {
        // Each call gives a new stream that starts at the first byte. The stream only views
        // m_bytes, so the font must outlive it.
        return makeComObject<Stream>(m_bytes, m_piece, m_overstated).copyTo(stream);
    }
    HRESULT get_Failure(BSTR* /*text*/) override { return E_NOTIMPL; }
    HRESULT get_ParentID(BSTR* /*objectID*/) override { return E_NOTIMPL; }
    HRESULT put_Parent(IZrResource* /*parent*/) override { return E_NOTIMPL; }
    HRESULT get_PackageResource(VARIANT* /*resource*/) override { return E_NOTIMPL; }
    HRESULT put_PackageResource(VARIANT /*resource*/) override { return E_NOTIMPL; }

    HRESULT get_CanonicalName(BSTR* name) override { return returnText(name, u"Claimed"); }
    HRESULT get_CharacterCode(std::uint8_t* characterCode) override
    {
        return returnValue(characterCode, std::uint8_t{0});
    }
    HRESULT get_LogfontName(BSTR* name) override { return returnText(name, u"Claimed"); }
    HRESULT get_Privilege(std::uint8_t* privilege) override { return returnValue(privilege, std::uint8_t{0}); }
    HRESULT get_Request(std::uint32_t* request) override { return returnValue(request, 7U); }

private:
    struct Stream final : ComObject<IStream>
    {
        Stream(std::string_view bytes, std::size_t pieces, std::uint32_t saidMore)
            : rest(bytes), piece(pieces), overstated(saidMore)
        {}

        HRESULT Read(void* buffer, std::uint32_t bytes, std::uint32_t* delivered) override
        {
            // With a piece of 3 and an honest count, the 14 bytes of "glyphs of sans" go out as 3,
            // 3, 3, 3 and 2. A piece of npos leaves the caller's own limit. Once nothing is left
            // the read still returns S_OK, so a count of zero is the only sign of the end.
            const std::size_t copied = rest.copy(static_cast<char*>(buffer), std::min<std::size_t>(bytes, piece));
            rest.remove_prefix(copied);
            *delivered = static_cast<std::uint32_t>(copied) + overstated;
            return S_OK;
        }

        std::string_view rest;
        std::size_t piece;
        std::uint32_t overstated;
    };

    std::uint32_t m_claimed;
    std::string m_bytes;
    std::size_t m_piece;
    std::uint32_t m_overstated;
};

std::uint32_t crcOf(std::string_view bytes)
{
    return static_cast<std::uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
}

using FontQueueTest = SceneFixture;

TEST_F(FontQueueTest, AFontIsTakenWhenItsStreamGivesTheSizeItClaimsAndMemoryGrowsOnlyWithWhatArrives)
{
    const std::string large(300'000, 'g');
    // A claim of 6 for 14 bytes takes just "glyphs", while a claim of 15 takes nothing, because
    // the stream ends one byte short.
    const struct
    {
        const char* name;
        std::uint32_t claimed;
        std::string bytes;
        std::size_t piece;
        /// What the scene takes; nothing when empty.
        std::string taken;
        std::uint32_t overstated = 0;
    } cases[] = {
        {"in one read", 14, "glyphs of sans", std::string::npos, "glyphs of sans"},
        {"in pieces", 14, "glyphs of sans", 3, "glyphs of sans"},
        {"larger than a first block, in pieces", 300'000, large, 4096, large},
        {"more than it claims", 6, "glyphs of sans", std::string::npos, "glyphs"},
        {"fewer than it claims", 15, "glyphs of sans", std::string::npos, ""},
        {"ten bytes of the 4 GiB that it claims", 0xFFFFFFFF, "0123456789", std::string::npos, ""},
        {"a stream that says it gave more than it was asked for", 300'000, large, 4096, "", 100},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        m_scene->Clear();
        m_scene->BeginPage();
        FontQueue queue;
        queue.push(makeComObject<ClaimedFont>(row.claimed, row.bytes, row.piece, row.overstated));
        // Read after the push, so that the fake font and its copy of the bytes do not count.
        const std::size_t before = allocatedBytes;
        queue.addTo(*m_scene);
        // The bound follows the bytes that exist, not the claim. For the row that claims
        // 0xFFFFFFFF it is 4 * 10 + 1048576 = 1048616, so reserving the claimed size up front
        // would break it.
        EXPECT_LT(allocatedBytes - before, 4 * row.bytes.size() + (1 << 20));

        const auto fonts = m_scene->Inspect().fonts;
        if (row.taken.empty()) {
            EXPECT_TRUE(fonts.empty());
            continue;
        }
        // Stops the test here on a mismatch, since the next lines index the first font.
        ASSERT_EQ(fonts.size(), 1U);
        EXPECT_EQ(fonts[0].size, row.taken.size());
        EXPECT_EQ(fonts[0].crc32, crcOf(row.taken));
        // The 7 comes from get_Request of the fake font and must reach the scene with the bytes.
        EXPECT_EQ(fonts[0].request, 7U);
    }
}

} // namespace
