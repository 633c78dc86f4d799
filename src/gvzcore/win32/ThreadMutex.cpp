/*
 * Puts an explicit init and destroy in front of a recursive mutex and adds atomic counting on
 * plain integers. Both calls only switch a flag, which the three locking methods test before they
 * touch the mutex.
 */
#include "gvzcore/win32/ThreadMutex.h"

#include "gvzcore/Exception.h"

#include <atomic>

namespace GVZCore {
namespace {

// The default argument is evaluated at the call, so the exception carries the position of the
// locking method.
void require(bool initialized, const std::source_location& where = std::source_location::current())
{
    if (!initialized)
        throw GVZUnexpectedException(u"Mutex not initialized", where);
}

} // namespace

void GVZThreadMutex::init()
{
    if (m_initialized)
        throw GVZUnexpectedException(u"Mutex already initialized");
    m_initialized = true;
}

void GVZThreadMutex::destroy()
{
    m_initialized = false;
}

void GVZThreadMutex::lock()
{
    require(m_initialized);
    m_mutex.lock();
}

bool GVZThreadMutex::trylock()
{
    require(m_initialized);
    return m_mutex.try_lock();
}

void GVZThreadMutex::unlock()
{
    require(m_initialized);
    m_mutex.unlock();
}

std::int32_t AtomicIncrement(std::int32_t* value) noexcept
{
    return ++std::atomic_ref(*value);
}

std::int32_t AtomicDecrement(std::int32_t* value) noexcept
{
    return --std::atomic_ref(*value);
}

} // namespace GVZCore
