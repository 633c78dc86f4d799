#pragma once

#include <cstdint>
#include <mutex>

namespace GVZCore {

/// A lock that is initialised before use. Hold it with a standard guard.
class GVZSynchronization
{
public:
    virtual ~GVZSynchronization() = default;
    virtual void init() = 0;
    virtual void destroy() = 0;
    virtual void lock() = 0;
    virtual bool trylock() = 0;
    virtual void unlock() = 0;
};

/// A re-entrant lock. Use before init(), and a second init(), are GVZUnexpectedException. init() and destroy() must
/// not race with use.
class GVZThreadMutex final : public GVZSynchronization
{
public:
    void init() override;
    void destroy() override;
    void lock() override;
    bool trylock() override;
    void unlock() override;

private:
    std::recursive_mutex m_mutex;
    bool m_initialized = false;
};

/// Indivisible steps with a full barrier; each returns the new value.
std::int32_t AtomicIncrement(std::int32_t* value) noexcept;
std::int32_t AtomicDecrement(std::int32_t* value) noexcept;

} // namespace GVZCore
