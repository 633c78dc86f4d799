#include "evarncore/requests/ViewString.h"

#include "gvzcore/ansi/NumberText.h"

#include <algorithm>
#include <array>

using namespace GVZCore;

namespace ViewString {
namespace {

constexpr std::u16string_view kSeparators = u" ,()";
constexpr std::u16string_view kDigits = u"0123456789";
constexpr std::u16string_view kSigns = u"+-";

std::u16string_view takeToken(std::u16string_view& rest) noexcept
{
    rest.remove_prefix(std::min(rest.find_first_not_of(kSeparators), rest.size()));
    const std::u16string_view token = rest.substr(0, rest.find_first_of(kSeparators));
    rest.remove_prefix(token.size());
    return token;
}

/// The number with which the token starts. It is cut out first, since StringToDouble() takes any character for a point.
double numberIn(std::u16string_view token) noexcept
{
    std::size_t end = 0;
    const auto skipOne = [&](std::u16string_view of) {
        const bool found = end < token.size() && of.find(token[end]) != std::u16string_view::npos;
        end += found ? 1 : 0;
        return found;
    };
    const auto skipDigits = [&] { end = std::min(token.find_first_not_of(kDigits, end), token.size()); };

    skipOne(kSigns);
    skipDigits();
    if (skipOne(u"."))
        skipDigits();
    if (skipOne(u"eE")) {
        skipOne(kSigns);
        skipDigits();
    }
    return GVZString::StringToDouble(token.substr(0, end));
}

} // namespace

GVZString of(const EVarnBox& paper)
{
    return fixedText(paper.lower.x) + u"," + fixedText(paper.lower.y) + u"," + fixedText(paper.upper.x) + u"," +
           fixedText(paper.upper.y);
}

std::optional<EVarnBox> rectangleIn(std::u16string_view text) noexcept
{
    std::array<std::u16string_view, 4> tokens;
    for (std::u16string_view& token : tokens) {
        // Separators alone still count as text, so a fourth token that is missing after them is an empty one.
        if (text.empty())
            return std::nullopt;
        token = takeToken(text);
    }
    if (tokens[0].find_first_not_of(u"0123456789+-.") != std::u16string_view::npos)
        return std::nullopt;
    return EVarnBox{{numberIn(tokens[0]), numberIn(tokens[1])}, {numberIn(tokens[2]), numberIn(tokens[3])}};
}

} // namespace ViewString
