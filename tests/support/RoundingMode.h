#pragma once

#include <cfenv>

namespace TestSupport {

/// Rounds the calling thread as the host's threads may, in another direction than to the nearest, while it lives.
class RoundingMode
{
public:
    explicit RoundingMode(int mode) noexcept : m_previous(std::fegetround()) { std::fesetround(mode); }
    RoundingMode(const RoundingMode&) = delete;
    RoundingMode& operator=(const RoundingMode&) = delete;
    ~RoundingMode() { std::fesetround(m_previous); }

private:
    int m_previous;
};

} // namespace TestSupport
