#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>

// The C runtime's buffered files. Transfers go through these calls, not fread and fwrite, so that FileFaults.h sees
// them.

struct StdioCloser
{
    void operator()(std::FILE* file) const noexcept { std::fclose(file); }
};
using StdioFile = std::unique_ptr<std::FILE, StdioCloser>;

/// Null on failure. The file takes the number of a standard descriptor only when no higher one is free.
StdioFile _wfopen(const char16_t* name, const char16_t* mode) noexcept;

/// `*done` falls short of `bytes` only at the end of the file.
bool ReadFile(std::FILE& file, void* buffer, std::size_t bytes, std::size_t* done) noexcept;
bool WriteFile(std::FILE& file, const void* buffer, std::size_t bytes, std::size_t* done) noexcept;
/// Without what is still buffered.
std::optional<std::uint64_t> GetFileSize(std::FILE& file) noexcept;
