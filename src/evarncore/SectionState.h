#pragma once

#include "platform/windows/CriticalSection.h"

#include <cstdint>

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

    /// Keeps a flag set for as long as it lives.
    class Raised
    {
    public:
        Raised(SectionState& state, Flag flag) : m_state(state), m_flag(flag) { m_state.set(m_flag); }
        Raised(const Raised&) = delete;
        Raised& operator=(const Raised&) = delete;
        ~Raised() { m_state.clear(m_flag); }

    private:
        SectionState& m_state;
        Flag m_flag;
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
    void clear(Flag flag)
    {
        const std::lock_guard held(*this);
        m_flags &= ~flag;
    }

private:
    std::uint32_t m_flags = 0;
};
