/*
 * Cuts one text into a preamble and headed parts, and packs the parts into a zip archive on
 * request. The cutting copies nothing: each piece is a view, so the input must outlive the Parts,
 * while archive() returns a string of its own.
 */
#include "fuzz/Parts.h"

#include "support/PackageBuilder.h"

using namespace TestSupport;

namespace Fuzz {
namespace {

/// Takes the text before `end` off the front of `rest`; all of it when there is no `end`.
std::string_view takeUntil(std::string_view& rest, std::string_view end)
{
    const std::string_view taken = rest.substr(0, rest.find(end));
    // Without `end`, the sum would pass the end of `rest`, so it is capped: "abc" loses 3
    // characters, not 3 + 5.
    rest.remove_prefix(std::min(rest.size(), taken.size() + end.size()));
    return taken;
}

} // namespace

// The initializer already shortens `input`, so the body starts behind the first mark. "p\n---
// a,x\nhi" gives preamble "p", name "a", options "x" and text "hi".
Parts::Parts(std::string_view input) : preamble(takeUntil(input, kHeadingMark))
{
    while (!input.empty()) {
        std::string_view text = takeUntil(input, kHeadingMark);
        std::string_view options = takeUntil(text, "\n");
        const std::string_view name = takeUntil(options, ",");
        list.push_back({name, options, text});
    }
}

std::string Parts::archive() const
{
    std::vector<ZipEntry> entries;
    for (const Part& part : list) {
        entries.push_back({
            .name = std::string(part.name),
            .content = part.has("protected") ? encryptedResource(part.text, kPassword) : std::string(part.text),
            .compression = part.has("deflated") ? Compression::kDeflated : Compression::kStored,
            .keyString = part.has("encrypted") ? std::optional<std::string>(kPassword) : std::nullopt,
            .extra = part.has("marked") ? kEntryKeyMarker : "",
        });
    }
    return std::string(preamble) + zipArchive(entries);
}

} // namespace Fuzz
