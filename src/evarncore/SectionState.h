#pragma once

#include "platform/windows/CriticalSection.h"

#include <cstdint>
#include <utility>

/// A sheet's main lock, followed by the flags that it guards. Each operation takes the lock itself, and no other lock
/// is taken while it is held.
class SectionState : public CRITICAL_SECTION
{
public:
    enum Flag : std::uint32_t
    {
        kLoading = 0x2,
        /// Some load was aborted; never cleared.
        kAborted = 0x8,
        kLoaded = 0x20,
        /// The page objects that a load needs exist.
        kComObjectsCreated = 0x40,
        /// The scene is taking in a graphics stream.
        kDrawing = 0x80,
        kGraphicResourcesRegistered = 0x100,
    };

    /// Raises a flag for as long as it lives, unless the flag was raised already: then it leaves it to whoever raised
    /// it. The test and the raise are one step.
    class Raised
    {
    public:
        Raised(SectionState& state, Flag flag) : m_state(state), m_flag(flag), m_wasRaised(state.testAndSet(flag)) {}
        Raised(const Raised&) = delete;
        Raised& operator=(const Raised&) = delete;
        ~Raised()
        {
            if (!m_wasRaised)
                m_state.clear(m_flag);
        }

        bool wasRaised() const noexcept { return m_wasRaised; }

    private:
        SectionState& m_state;
        Flag m_flag;
        bool m_wasRaised;
    };

    std::uint32_t flags()
    {
        const std::lock_guard held(*this);
        return m_flags;
    }
    bool has(Flag flag) { return (flags() & flag) != 0; }
    void set(Flag flag)
    {
        const std::lock_guard held(*this);
        m_flags |= flag;
    }
    /// Sets the flag, and answers whether it was set already.
    bool testAndSet(Flag flag)
    {
        const std::lock_guard held(*this);
        return (std::exchange(m_flags, m_flags | flag) & flag) != 0;
    }
    void clear(Flag flag)
    {
        const std::lock_guard held(*this);
        m_flags &= ~flag;
    }
    /// Calls `act` if the flag is raised, holding the lock, so that the flag stays raised until `act` returns. `act`
    /// takes no lock.
    template <class Act>
    void whileRaised(Flag flag, Act act)
    {
        const std::lock_guard held(*this);
        if ((m_flags & flag) != 0)
            act();
    }

private:
    std::uint32_t m_flags = 0;
};
