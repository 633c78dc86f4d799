#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// The traditional zip cipher, which protects both archive entries and package resources.
namespace GVZCore {

/// The cipher's state; it starts with the keys of the empty key string.
struct tZipKeys
{
    std::uint32_t first = 0x12345678;
    std::uint32_t second = 0x23456789;
    std::uint32_t third = 0x34567890;

    bool operator==(const tZipKeys&) const = default;
};

/// The keys for a key string, which counts up to its first zero byte.
tZipKeys zipInitKeys(std::string_view keyString) noexcept;

/// The keys for an entry that carries the package format's marker. `entryName` must not be empty.
tZipKeys zipDeriveEntryPassword(std::string_view entryName, std::string_view password);

/// Decrypts in place, and moves the keys on.
void zipDecryptBuffer(void* bytes, std::size_t count, tZipKeys& keys) noexcept;

} // namespace GVZCore
