#include "k2dtoolkit/Dictionary.h"

#include <array>
#include <string_view>

// These bytes are part of the format: stored runs depend on every one of them.
namespace {

using namespace std::string_view_literals;

constexpr std::size_t kSize = 13523;
constexpr std::size_t kZLib_Size = 11476;
constexpr int kMap_Entries = 256;

struct Colour
{
    int red, green, blue;
};
using Leading_Colours = std::array<Colour, 10>;

constexpr std::string_view kFirst_Words = "(DashPattern (LineStyle (Copyright (Keywords (Viewport (CodePage ";
constexpr std::string_view kMore_Words =
    "(NamedView (Author (Background (Bezier (Bounds (Clip (Color (ColorMap (Comment (Created (Creator (Description "
    "(DrawingInfo )(Embed 'image/x-k2d' 'EVarnCore' 'sheet.k2d' '')(View (Gouraud (Image (Layer (LineCap (LineJoin "
    "(LinePattern (LineWeight (Modified (Projection (Scale (SourceCreated (SourceFilename (SourceModified (Text "
    "(URL 'http://www.brenmoor.example' 'http";
constexpr std::string_view kMap_Header = "{\x04\x04\x00\x00\x01\x00\x00"sv;

// clang-format off
constexpr Leading_Colours kSystem_Colours{{
    {0, 0, 0}, {128, 0, 0}, {0, 128, 0}, {128, 128, 0}, {0, 0, 128},
    {128, 0, 128}, {0, 128, 128}, {192, 192, 192}, {192, 220, 192}, {166, 202, 240}}};
constexpr Leading_Colours kPens_On_Paper{{
    {255, 255, 255}, {255, 0, 0}, {255, 255, 0}, {0, 255, 0}, {0, 255, 255},
    {0, 0, 255}, {255, 0, 255}, {0, 0, 0}, {128, 128, 128}, {192, 192, 192}}};
// clang-format on

/// After its leading colours a map holds the 216 corners of a colour cube, then 30 greys.
constexpr Colour entry_of(const Leading_Colours& leading, int index)
{
    constexpr int kCube_Entries = 6 * 6 * 6;
    const int rest = index - static_cast<int>(leading.size());
    if (rest < 0)
        return leading[index];
    if (rest < kCube_Entries)
        return {rest / 36 * 51, rest / 6 % 6 * 51, rest % 6 * 51};
    const int grey = (rest - kCube_Entries + 1) * 8;
    return {grey, grey, grey};
}

/// The pens for a dark background: white and black trade places, and 198 of the cube's colours are inverted.
constexpr Colour pen_on_screen(int index)
{
    const Colour pen = entry_of(kPens_On_Paper, index);
    const bool inverted = index == 0 || index == 7 || (index >= 10 && index < 208);
    return inverted ? Colour{255 - pen.red, 255 - pen.green, 255 - pen.blue} : pen;
}

class Builder
{
public:
    constexpr void text(std::string_view bytes)
    {
        for (const char byte : bytes)
            put(byte);
    }

    constexpr void colour_map(auto entry)
    {
        for (int index = 0; index < kMap_Entries; ++index) {
            const Colour colour = entry(index);
            for (const int channel : {colour.blue, colour.green, colour.red, 255})
                put(channel);
        }
    }

    /// Every string of four digits exactly once: the Lyndon words whose length divides four, in ascending order, and
    /// the first three digits again to open the cycle.
    constexpr void de_bruijn_digits()
    {
        constexpr int kOrder = 4;
        std::array<int, kOrder> word{};
        for (int length = 1; length > 0;) {
            for (int i = 0; kOrder % length == 0 && i < length; ++i)
                put('0' + word[i]);
            for (int i = length; i < kOrder; ++i)
                word[i] = word[i - length];
            for (length = kOrder; length > 0 && word[length - 1] == 9;)
                --length;
            if (length > 0)
                ++word[length - 1];
        }
        text("000");
    }

    std::array<unsigned char, kSize> block{};
    std::size_t size = 0;

private:
    constexpr void put(int byte) { block[size++] = static_cast<unsigned char>(byte); }
};

constexpr Builder kDictionary = [] {
    Builder builder;
    builder.text(kFirst_Words);
    builder.text(kMap_Header);
    builder.colour_map([](int index) { return entry_of(kSystem_Colours, index); });
    builder.text(kMore_Words);
    builder.de_bruijn_digits();
    builder.text(kMap_Header);
    builder.colour_map([](int index) { return entry_of(kPens_On_Paper, index); });
    builder.colour_map(pen_on_screen);
    return builder;
}();
static_assert(kDictionary.size == kSize);

} // namespace

std::span<const unsigned char> KT_Dictionary::for_lz() noexcept
{
    return kDictionary.block;
}

std::span<const unsigned char> KT_Dictionary::for_zlib() noexcept
{
    return for_lz().first(kZLib_Size);
}
