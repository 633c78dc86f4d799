#pragma once

#include "gvzcore/io/TempFile.h"

#include <cstddef>
#include <span>

/// Files in the temporary folder. They can be read by their owner only, and a failure leaves none behind. What a
/// stream throws reaches the caller.
namespace ZrUtil {

/// Keeps a thumbnail that inflates without end from filling the disk.
inline constexpr std::size_t kMaxCopiedBytes = 64 << 20;

/// Null for a null or an empty stream, for one longer than kMaxCopiedBytes, and when not all of it could be written.
std::unique_ptr<GVZCore::GVZTempFile> copyStreamToTempFile(GVZCore::GVZInputStream* stream, const char* prefix,
                                                           bool deleteOnDestroy);

/// Copies the stream to a new file, which the caller deletes. `filename` holds MAX_PATH characters, and receives the
/// path.
bool writeStreamToTempFile(GVZCore::GVZInputStream* stream, char16_t* filename);

/// Writes a file that must not exist yet.
bool writeNewFile(const GVZCore::GVZString& path, std::span<const std::byte> bytes);

/// Deletes the file even when it is read-only. Failures are ignored.
void deleteFile(const GVZCore::GVZString& path) noexcept;
/// The same for a terminated name, which needs no memory. Null and the empty name do nothing.
void deleteFile(const char16_t* path) noexcept;

} // namespace ZrUtil
