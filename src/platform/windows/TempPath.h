#pragma once

#include "platform/windows/File.h"

#include <cstdint>
#include <string>

// The temporary folder is the one that TMPDIR names, or else /tmp; a relative one lies in the working folder of the
// call. A prefix cannot lead out of it: its separators are replaced. When no wide text names that folder, there is
// none, and each call fails.

/// Stores the folder with a closing separator and returns its length; 0 when `capacity` characters do not hold it.
std::uint32_t GetTempPathW(std::uint32_t capacity, char16_t* buffer);

/// Creates an empty file that only its owner can read, stores its path in `name`, which holds MAX_PATH characters, and
/// hands the file back open for writing; none on failure. Others may be able to replace the name in the folder by then,
/// so the file is written through this handle and not opened again by its name.
FileHandle GetTempFileNameW(const char16_t* folder, const char16_t* prefix, char16_t* name);

/// A path in the temporary folder that nobody can guess, or nothing on failure. No file is created: use CREATE_NEW.
std::u16string _wtempnam(const char16_t* prefix);
