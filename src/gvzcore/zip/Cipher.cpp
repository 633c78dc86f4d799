#include "gvzcore/zip/Cipher.h"

#include <algorithm>
#include <array>
#include <span>
#include <string>

namespace GVZCore {
namespace {

constexpr auto kCRCTable = [] {
    constexpr std::uint32_t kPolynomial = 0xEDB88320;
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t byte = 0; byte < table.size(); ++byte) {
        std::uint32_t crc = byte;
        for (int bit = 0; bit < 8; ++bit)
            crc = crc >> 1 ^ (crc & 1 ? kPolynomial : 0);
        table[byte] = crc;
    }
    return table;
}();

std::uint32_t crcStep(std::uint32_t crc, std::uint32_t byte)
{
    return kCRCTable[(crc ^ byte) & 0xFF] ^ crc >> 8;
}

void update(tZipKeys& keys, std::uint8_t plain)
{
    constexpr std::uint32_t kMultiplier = 134775813;
    keys.first = crcStep(keys.first, plain);
    keys.second = (keys.second + (keys.first & 0xFF)) * kMultiplier + 1;
    keys.third = crcStep(keys.third, keys.second >> 24);
}

std::uint8_t keystreamByte(const tZipKeys& keys)
{
    // Only the low 16 bits of the key reach the byte that is taken.
    const std::uint32_t seed = keys.third | 2;
    return static_cast<std::uint8_t>(seed * (seed ^ 1) >> 8);
}

} // namespace

tZipKeys zipInitKeys(std::string_view keyString) noexcept
{
    tZipKeys keys;
    for (const char byte : keyString.substr(0, keyString.find('\0')))
        update(keys, static_cast<std::uint8_t>(byte));
    return keys;
}

tZipKeys zipDeriveEntryPassword(std::string_view entryName, std::string_view password)
{
    constexpr std::size_t kShortestKeyString = 33;

    std::string keyString(password);
    keyString += entryName;
    const std::size_t padding = keyString.size();
    while (keyString.size() < kShortestKeyString && !entryName.empty())
        keyString += entryName;

    // Equal bytes give a zero, which ends the key string early. Stored files are keyed that way.
    const std::size_t mixed = std::min(password.size(), keyString.size() - padding);
    for (std::size_t i = 0; i < mixed; ++i)
        keyString[padding + i] ^= password[i];
    return zipInitKeys(keyString);
}

void zipDecryptBuffer(void* bytes, std::size_t count, tZipKeys& keys) noexcept
{
    // A copy stays in registers; the caller's keys might alias the bytes.
    tZipKeys local = keys;
    for (std::uint8_t& byte : std::span(static_cast<std::uint8_t*>(bytes), count)) {
        const std::uint8_t plain = byte ^ keystreamByte(local);
        byte = plain;
        update(local, plain);
    }
    keys = local;
}

} // namespace GVZCore
