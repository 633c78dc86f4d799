#pragma once

#include <string>
#include <string_view>
#include <vector>

// How one readable input stands for several documents:
//
//     the preamble
//     --- a name, and options
//     the first part
//     --- another name
//     the second part
namespace Fuzz {

inline constexpr std::string_view kHeadingMark = "\n--- ";
inline constexpr char kPassword[] = "secret";

struct Part
{
    /// The heading up to its first comma, and the rest of it.
    std::string_view name;
    std::string_view options;
    std::string_view text;

    bool has(std::string_view option) const { return options.find(option) != std::string_view::npos; }
};

struct Parts
{
    /// Borrows the input.
    explicit Parts(std::string_view input);

    /// The preamble, and then a zip archive with an entry for each part. Sizes and checksums are right, so that a
    /// change to a text reaches its reader. An entry is stored in the clear, unless its options say otherwise:
    /// "deflated", "encrypted" by the archive, "marked" as having a key of its own, or "protected" as a resource.
    std::string archive() const;

    std::string_view preamble;
    std::vector<Part> list;
};

} // namespace Fuzz
