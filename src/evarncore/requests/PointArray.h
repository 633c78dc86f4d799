#pragma once

#include "platform/com/SafeArray.h"

#include <array>
#include <cstdint>
#include <span>

/// A point as scripts pass it: an array of variants that holds the number of a space, then the values. The array is
/// locked while this lives. Every failure is thrown as a ComError.
class PointArray
{
public:
    using Values = std::array<double, 3>;

    /// E_INVALIDARG unless `variant` refers to a vector of at least three variants.
    explicit PointArray(const VARIANT* variant);

    /// Turns the first element into a VT_UI4, in place.
    void settleSpace();
    /// After settleSpace(). E_INVALIDARG for an unknown space, and for one whose points do not fit the array.
    std::int32_t space() const;

    Values read() const;
    void write(const Values& values);

private:
    std::span<VARIANT> valueElements() const;

    SafeArrayAccess m_access;
};
