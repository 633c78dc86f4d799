#pragma once

#include <cstdint>

namespace ObjectFramework {
class Observable;
}

/// The kind and the review status of a markup, as the scene's nodes take them.
struct MarkupCodes
{
    enum Type : std::uint32_t
    {
        kOtherType = 0x1000,
        kCloud = 0x2000,
        kStamp = 0x4000,
        kCustomSymbol = 0x8000,
    };
    enum Status : std::uint32_t
    {
        kUnknownStatus = 0,
        kNone = 1,
        kForReview = 2,
        kQuestion = 4,
        kDone = 8,
    };

    /// Reads them from the markup's properties. One of no particular type that has a status counts as a cloud.
    static MarkupCodes of(ObjectFramework::Observable& markup);

    /// Whether the markup has a fill that needs care when colours are swapped.
    bool hasFill() const noexcept { return type == kCloud || type == kStamp; }

    Type type = kOtherType;
    Status status = kUnknownStatus;
};
