#pragma once

#include <array>
#include <optional>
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

/// The system's UTF-8 as wide text. A byte that is not UTF-8 stands for the character of its value.
std::u16string wideFromNative(std::string_view text);

/// A path as wide text that names the same file again, or nothing when no wide text does: when it holds a NUL, or
/// bytes that NativePath would not give back as they are.
std::optional<std::u16string> wideFromNativePath(std::string_view path);
