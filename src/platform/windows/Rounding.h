#pragma once

#include <cfenv>

/// Makes the calling thread round to the nearest while it lives, and then gives it back its own mode. The mode of a
/// thread is the host's, which may have chosen another; reading a number as text must give the same double whatever
/// that choice, as a number written with "%.17g" must come back exactly.
class NearestRounding
{
public:
    NearestRounding() noexcept : m_previous(std::fegetround())
    {
        if (m_previous != FE_TONEAREST)
            std::fesetround(FE_TONEAREST);
    }
    NearestRounding(const NearestRounding&) = delete;
    NearestRounding& operator=(const NearestRounding&) = delete;
    ~NearestRounding()
    {
        if (m_previous != FE_TONEAREST)
            std::fesetround(m_previous);
    }

private:
    int m_previous;
};
