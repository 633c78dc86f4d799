#pragma once

#include <span>

/// The text and colour maps with which compressed runs are primed. A run that was compressed against other bytes cannot
/// be read.
namespace KT_Dictionary {

/// The whole dictionary: 13,523 bytes.
std::span<const unsigned char> for_lz() noexcept;
/// Its first 11,476 bytes.
std::span<const unsigned char> for_zlib() noexcept;

} // namespace KT_Dictionary
