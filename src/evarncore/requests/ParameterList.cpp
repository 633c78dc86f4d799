/*
 * Splits "key=value" texts and moves lists of them to and from a binary stream. write() and read()
 * mirror each other: a 64-bit count, then a 64-bit length and the code units of each text. Both
 * stop at the first transfer that falls short, and read() then drops what it had gathered.
 */
#include "evarncore/requests/ParameterList.h"

#include "gvzcore/io/ReadFully.h"

#include <algorithm>
#include <bit>
#include <cstdint>

using namespace GVZCore;

static_assert(std::endian::native == std::endian::little, "lists are stored as they lie in memory");

namespace ParameterList {
namespace {

template <class T>
bool writeAll(GVZOutputStream& stream, const T* values, std::size_t count = 1)
{
    return stream.write(values, count * sizeof(T)) == count * sizeof(T);
}

template <class T>
bool readAll(GVZInputStream& stream, T* values, std::size_t count = 1)
{
    return readFully(stream, {reinterpret_cast<char*>(values), count * sizeof(T)}) == count * sizeof(T);
}

std::optional<GVZString> readText(GVZInputStream& stream)
{
    // The length comes from the stream and may be far too large, so the text grows in steps. A
    // length of 10000 is read as 4096, 4096 and 1808 units, and a false one fails after at most
    // one step too many.
    constexpr std::uint64_t kUnitsAtOnce = 4096;
    std::uint64_t length = 0;
    if (!readAll(stream, &length))
        return std::nullopt;
    std::u16string text;
    while (text.size() < length) {
        const std::size_t held = text.size();
        text.resize(held + std::min(length - held, kUnitsAtOnce));
        if (!readAll(stream, &text[held], text.size() - held))
            return std::nullopt;
    }
    // Passing c_str() rather than the whole string is what ends the text at its first zero.
    return GVZString(text.c_str());
}

} // namespace

std::optional<Parameter> split(std::u16string_view text)
{
    // The first "=" divides, so "Name=a=b" gives the key "name" and the value "a=b".
    const std::size_t equals = text.find(u'=');
    if (equals == std::u16string_view::npos)
        return std::nullopt;
    Parameter parameter{std::u16string(text.substr(0, equals)), text.substr(equals + 1)};
    for (char16_t& c : parameter.key) {
        if (c >= u'A' && c <= u'Z')
            c = static_cast<char16_t>(c - u'A' + u'a');
    }
    return parameter;
}

bool write(const std::vector<GVZString>& list, GVZOutputStream& stream)
{
    const std::uint64_t count = list.size();
    return writeAll(stream, &count) && std::ranges::all_of(list, [&](const GVZString& text) {
               const std::uint64_t length = text.chars();
               return writeAll(stream, &length) && writeAll(stream, text.view().data(), text.chars());
           });
}

std::optional<std::vector<GVZString>> read(GVZInputStream& stream)
{
    std::uint64_t count = 0;
    if (!readAll(stream, &count))
        return std::nullopt;
    std::vector<GVZString> list;
    // No reserve() for the count, which is unproven until that many texts have been read.
    while (list.size() < count) {
        std::optional<GVZString> text = readText(stream);
        if (!text)
            return std::nullopt;
        list.push_back(std::move(*text));
    }
    return list;
}

} // namespace ParameterList
