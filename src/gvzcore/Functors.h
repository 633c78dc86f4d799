#pragma once

#include "gvzcore/ansi/String.h"

#include <cstdint>
#include <functional>
#include <string_view>

namespace GVZCore {

template <class T>
using tGVZCompareEqual = std::equal_to<T>;
template <class T>
using tGVZCompareLess = std::less<T>;

/// Compare terminated wide texts by their code units. Null is the empty text, which is what an empty GVZString gives.
struct tGVZWCharCompareEqual
{
    bool operator()(const char16_t* a, const char16_t* b) const noexcept { return viewOf(a) == viewOf(b); }
};

struct tGVZWCharCompareLess
{
    bool operator()(const char16_t* a, const char16_t* b) const noexcept { return viewOf(a) < viewOf(b); }
};

/// The 64-bit FNV-1a hash. A character is widened with its sign.
template <class Char>
struct tGVZFNV1A64HashKernel
{
    constexpr std::uint64_t operator()(std::basic_string_view<Char> text) const noexcept
    {
        constexpr std::uint64_t kOffsetBasis = 0xcbf29ce484222325;
        constexpr std::uint64_t kPrime = 0x100000001b3;
        std::uint64_t hash = kOffsetBasis;
        for (const Char c : text)
            hash = (hash ^ static_cast<std::uint64_t>(c)) * kPrime;
        return hash;
    }
};

} // namespace GVZCore
