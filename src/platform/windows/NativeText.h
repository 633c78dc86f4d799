#pragma once

#include <array>
#include <string>
#include <string_view>

/// Wide text as the system takes it: standard UTF-8, made without allocating.
class NativePath
{
public:
    /// Null, and a text too long for a path, give the empty path, which names no file.
    explicit NativePath(const char16_t* text) noexcept;

    const char* c_str() const noexcept { return m_bytes.data(); }

private:
    static constexpr std::size_t kCapacity = 4096;

    std::array<char, kCapacity> m_bytes;
};

/// The system's UTF-8 as wide text.
std::u16string wideFromNative(std::string_view text);
