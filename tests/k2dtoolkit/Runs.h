/*
 * Turns plain bytes into compressed runs in two ways: zlibRun makes one deflate call, while lzRun
 * searches for matches and has lzToken encode each step. Both can draw on a preset dictionary,
 * lzRun only from version 23 on. Nothing is kept between calls.
 */
#pragma once

#include "k2dtoolkit/Dictionary.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

// Compressors that make runs for tests and benchmarks. A run comes without its closing "}".
namespace TestSupport {

inline std::string zlibRun(std::string_view plain, bool withDictionary)
{
    z_stream zlib{};
    deflateInit(&zlib, Z_DEFAULT_COMPRESSION);
    // zlib takes a dictionary only after deflateInit and before the first deflate.
    if (withDictionary)
        deflateSetDictionary(&zlib, KT_Dictionary::for_zlib().data(),
                             static_cast<uInt>(KT_Dictionary::for_zlib().size()));
    // deflateBound gives room enough for the single Z_FINISH call below; the surplus is cut off
    // afterwards.
    std::string run(deflateBound(&zlib, plain.size()), '\0');
    zlib.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(plain.data()));
    zlib.avail_in = static_cast<uInt>(plain.size());
    zlib.next_out = reinterpret_cast<Bytef*>(run.data());
    zlib.avail_out = static_cast<uInt>(run.size());
    deflate(&zlib, Z_FINISH);
    run.resize(zlib.total_out);
    deflateEnd(&zlib);
    return run;
}

/// One token; a length of 0 is no match.
inline std::string lzToken(std::string_view literals, std::size_t length = 0, std::size_t offset = 0)
{
    // Code 0 means no match, so the shortest match is 4. Length 20 gives code 15 and an extra byte
    // of 2.
    const std::size_t code = length == 0 ? 0 : std::min<std::size_t>(length - 3, 15);
    std::string token(1, static_cast<char>(code << 4 | std::min<std::size_t>(literals.size(), 15)));
    // One extra byte limits a token to 15 + 255 = 270 literals.
    if (literals.size() >= 15)
        token += static_cast<char>(literals.size() - 15);
    token += literals;
    if (code == 15)
        token += static_cast<char>(length - 18);
    if (code != 0)
        token += {static_cast<char>(offset), static_cast<char>(offset >> 8)};
    return token;
}

/// Greedy: it matches against the latest place where the next four bytes stood.
inline std::string lzRun(std::string_view plain, int version)
{
    const bool distances = version >= 23;
    const auto dictionary = KT_Dictionary::for_lz().first(distances ? KT_Dictionary::for_lz().size() : 0);
    const std::string all = std::string(dictionary.begin(), dictionary.end()).append(plain);

    // The size of the text marks an empty slot, because it fails the test from < at.
    std::vector<std::size_t> latest(1 << 16, all.size());
    std::string run;
    std::size_t covered = dictionary.size();
    const auto literalsUpTo = [&](std::size_t end) { return std::string_view(all).substr(covered, end - covered); };
    for (std::size_t at = 0; at < all.size(); ++at) {
        std::uint32_t word = 0;
        std::memcpy(&word, &all[at], std::min<std::size_t>(4, all.size() - at));
        // Positions inside the dictionary or an earlier match are entered too, so later matches
        // can start there.
        const std::size_t from = std::exchange(latest[(word * 2654435761U) >> 16], at);
        if (at < covered)
            continue;
        const std::size_t oldest = at - std::min<std::size_t>(at, 65536);
        std::size_t length = 0;
        // The match may run on past its own start position. 273 is 18 + 255, the longest length a
        // token can express.
        while (from >= oldest && from < at && length < 273 && at + length < all.size() &&
               all[from + length] == all[at + length])
            ++length;
        if (length >= 4) {
            // At most 65536 back, either form fits in 16 bits: the distance less one, or the place
            // counted from the window's start.
            run += lzToken(literalsUpTo(at), length, distances ? at - from - 1 : from - oldest);
            covered = at + length;
        } else if (at + 1 - covered == 270 || at + 1 == all.size()) {
            run += lzToken(literalsUpTo(at + 1));
            covered = at + 1;
        }
    }
    // A zero byte is a token with neither literals nor match and ends the run.
    return run + '\0';
}

} // namespace TestSupport
