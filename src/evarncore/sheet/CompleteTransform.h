#pragma once

#include "evarncore/Internal.h"
#include "evarncore/util/Guarded.h"

#include <optional>

namespace GVZToolkit {
class GVZManifest;
class GVZSection;
} // namespace GVZToolkit

class SheetProperties;

/// Decides whether all of a sheet's graphics are placed with their complete transform, as its markups always are. Any
/// thread may ask.
class CompleteTransform
{
public:
    /// With a manifest the answer is kept until forget(); without one it is worked out each time.
    bool isNeeded(GVZManifest* manifest, const GVZSection& section, const SheetProperties& properties);
    /// What the global section says of the package has changed.
    void forget() { m_answer.replace(std::nullopt); }

private:
    Guarded<std::optional<bool>> m_answer;
};
