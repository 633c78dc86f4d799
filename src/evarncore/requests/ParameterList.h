#pragma once

#include "gvzcore/ansi/String.h"
#include "gvzcore/io/Stream.h"

#include <optional>
#include <vector>

// Lists of "key=value" texts. In a stream, a list is its count and then each text as its length and its UTF-16 code
// units; counts and lengths have 64 bits, and everything is little-endian. What a stream throws passes.
namespace ParameterList {

struct Parameter
{
    std::u16string key; ///< with A to Z lowered
    std::u16string_view value;
};

/// Nothing for a text without "=". The value is a view into `text`.
std::optional<Parameter> split(std::u16string_view text);

/// False when the stream does not take it all.
bool write(const std::vector<GVZCore::GVZString>& list, GVZCore::GVZOutputStream& stream);
/// Each text ends at its first zero. Nothing when the stream ends early. Memory is taken as bytes arrive, whatever the
/// counts claim.
std::optional<std::vector<GVZCore::GVZString>> read(GVZCore::GVZInputStream& stream);

} // namespace ParameterList
