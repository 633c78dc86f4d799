#pragma once

#include <array>
#include <compare>
#include <cstdint>

/// A 128-bit identifier, laid out as on Windows.
struct GUID
{
    std::uint32_t Data1;
    std::uint16_t Data2;
    std::uint16_t Data3;
    std::array<std::uint8_t, 8> Data4;

    auto operator<=>(const GUID&) const = default;
};

using RPC_STATUS = std::int32_t;
inline constexpr RPC_STATUS RPC_S_OK = 0;
inline constexpr RPC_STATUS RPC_S_UUID_NO_ADDRESS = 1739;

/// Makes a random (version 4) identifier; RPC_S_UUID_NO_ADDRESS when the system has no randomness to give.
RPC_STATUS UuidCreate(GUID* uuid) noexcept;
