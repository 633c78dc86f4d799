#pragma once

#include <vector>

namespace GVZCore {

/// The MIME types of package parts and their file extensions. The tables are constants, so any thread may ask at any
/// time, and the texts returned live as long as the library. Keys must match exactly; null is the empty key.
class GVZMIME
{
public:
    GVZMIME() = delete;

    /// The extension without its dot, or null for an unknown type.
    static const char16_t* GetExtension(const char16_t* type) noexcept;
    /// The types that an extension stands for, the usual one first.
    static std::vector<const char16_t*> GetTypes(const char16_t* extension);
};

} // namespace GVZCore
