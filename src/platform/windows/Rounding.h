#pragma once

#include <cfenv>

/// Makes the calling thread round in `mode`, one of the FE_ modes of <cfenv>, while it lives, and then gives it back
/// its own mode. The mode of a thread is the host's, which may have chosen another than to the nearest; reading a
/// number as text must give the same double whatever that choice, as a number written with "%.17g" must come back
/// exactly.
class RoundingMode
{
public:
    explicit RoundingMode(int mode) noexcept : m_previous(std::fegetround()), m_mode(mode)
    {
        if (m_previous != m_mode)
            std::fesetround(m_mode);
    }
    RoundingMode(const RoundingMode&) = delete;
    RoundingMode& operator=(const RoundingMode&) = delete;
    ~RoundingMode()
    {
        if (m_previous != m_mode)
            std::fesetround(m_previous);
    }

private:
    int m_previous;
    int m_mode;
};
