#pragma once

#include <atomic>

namespace Renderer {

/// Keeps a flag set while it lives, then leaves it as it was.
class RaisedFlag
{
public:
    explicit RaisedFlag(std::atomic<bool>& flag) noexcept : m_flag(flag), m_wasRaised(flag.exchange(true)) {}
    RaisedFlag(const RaisedFlag&) = delete;
    RaisedFlag& operator=(const RaisedFlag&) = delete;
    ~RaisedFlag()
    {
        if (!m_wasRaised)
            m_flag = false;
    }

    bool wasRaised() const noexcept { return m_wasRaised; }

private:
    std::atomic<bool>& m_flag;
    bool m_wasRaised;
};

} // namespace Renderer
