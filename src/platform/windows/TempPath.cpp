#include "platform/windows/TempPath.h"

#include "platform/windows/NativeText.h"

#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <string_view>

namespace {

/// Empty when no wide text names it, which every caller takes as no folder. A relative folder is taken from the working
/// folder of the moment: a file made there is deleted by its path, and the host may have changed that folder by then.
std::u16string tempFolder()
{
    const char* configured = std::getenv("TMPDIR");
    const std::string_view folder = configured && *configured ? configured : "/tmp";
    if (folder.starts_with('/'))
        return wideFromNativePath(folder).value_or(u"");
    std::error_code unknown;
    const std::filesystem::path working = std::filesystem::current_path(unknown);
    return unknown ? u"" : wideFromNativePath((working / folder).native()).value_or(u"");
}

std::u16string withClosingSeparator(std::u16string folder)
{
    if (!folder.empty() && !folder.ends_with(u'/'))
        folder += u'/';
    return folder;
}

/// Sixty random bits make a clash too unlikely to retry for; creating the file exclusively would catch it. Empty
/// without a folder, which would leave the path to the working folder.
std::u16string uniquePath(std::u16string folder, const char16_t* prefix)
{
    constexpr std::u16string_view kDigits = u"0123456789abcdefghijklmnopqrstuv";
    std::array<unsigned char, 12> noise{};
    if (folder.empty() || getentropy(noise.data(), noise.size()) != 0)
        return {};

    std::u16string path = withClosingSeparator(std::move(folder));
    for (; prefix && *prefix; ++prefix)
        path += *prefix == u'/' || *prefix == u'\\' ? u'_' : *prefix;
    for (const unsigned char byte : noise)
        path += kDigits[byte % kDigits.size()];
    return path;
}

bool store(const std::u16string& text, char16_t* buffer, std::uint32_t capacity)
{
    if (text.size() >= capacity)
        return false;
    buffer[text.copy(buffer, text.size())] = u'\0';
    return true;
}

} // namespace

std::uint32_t GetTempPathW(std::uint32_t capacity, char16_t* buffer)
{
    const std::u16string folder = withClosingSeparator(tempFolder());
    return store(folder, buffer, capacity) ? static_cast<std::uint32_t>(folder.size()) : 0;
}

FileHandle GetTempFileNameW(const char16_t* folder, const char16_t* prefix, char16_t* name)
{
    // `name` may be the buffer that holds `folder`.
    const std::u16string path = uniquePath(folder, prefix);
    if (path.empty() || !store(path + u".tmp", name, MAX_PATH))
        return {};
    return CreateFileW(name, GENERIC_WRITE, CREATE_NEW);
}

std::u16string _wtempnam(const char16_t* prefix)
{
    return uniquePath(tempFolder(), prefix);
}
