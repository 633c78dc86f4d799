#pragma once

#include "gvzcore/Exception.h"

#include <memory>
#include <new>
#include <stdexcept>
#include <utility>

namespace GVZCore {

/// The message for an allocation that fails, with the place that asked for it. Made implicitly from the message.
struct tAllocationFailure
{
    tAllocationFailure(const char16_t* text, const std::source_location& place = std::source_location::current())
        : message(text), where(place)
    {}

    const char16_t* message;
    std::source_location where;
};

/// Runs `action` and returns its result; running out of memory becomes a GVZMemoryException.
///
///     allocating(u"Failed to allocate buffer", [&] { m_bytes.resize(size); });
///
/// Growth of a private standard container that has no message of its own may let std::bad_alloc pass: the host
/// boundary catches both.
template <class Action>
decltype(auto) allocating(const tAllocationFailure& failure, Action&& action)
{
    try {
        return std::forward<Action>(action)();
    } catch (const std::bad_alloc&) {
        throw GVZMemoryException(failure.message, failure.where);
    } catch (const std::length_error&) {
        throw GVZMemoryException(failure.message, failure.where);
    }
}

/// std::make_unique that reports a failed allocation as a GVZMemoryException.
///
///     auto manifest = allocate<GVZManifest>(u"Failed to allocate manifest", this);
template <class T, class... Args>
std::unique_ptr<T> allocate(const tAllocationFailure& failure, Args&&... args)
{
    return allocating(failure, [&] { return std::make_unique<T>(std::forward<Args>(args)...); });
}

/// The owning pointer of one object, or with `T[]` of an array.
template <class T>
using GVZPointer = std::unique_ptr<T>;

/// A pointer that owns its object or only borrows it, as decided when it is set. Chained streams and filters are held
/// this way.
template <class T>
class MaybeOwned
{
public:
    MaybeOwned() = default;
    MaybeOwned(std::nullptr_t) noexcept {}
    /// Borrows: the object must outlive this pointer's use.
    MaybeOwned(T& borrowed) noexcept : m_object(&borrowed, Deleter{false}) {}
    /// Owns.
    template <class U>
    MaybeOwned(std::unique_ptr<U> owned) noexcept : m_object(owned.release(), Deleter{true})
    {}
    MaybeOwned(MaybeOwned&&) noexcept = default;
    /// Takes `other`'s object, deleting the one that this owned; but a borrow of the object that this owns leaves it
    /// owned, so that a holder handed its own object again does not delete it and keep the dangling borrow.
    MaybeOwned& operator=(MaybeOwned&& other) noexcept
    {
        if (other.get() != get() || other.owns())
            m_object = std::move(other.m_object);
        return *this;
    }

    T* get() const noexcept { return m_object.get(); }
    T& operator*() const noexcept { return *m_object; }
    T* operator->() const noexcept { return m_object.get(); }
    explicit operator bool() const noexcept { return m_object != nullptr; }
    bool owns() const noexcept { return m_object && m_object.get_deleter().owns; }

private:
    struct Deleter
    {
        void operator()(T* object) const noexcept
        {
            if (owns)
                delete object;
        }
        bool owns;
    };

    std::unique_ptr<T, Deleter> m_object{nullptr, Deleter{false}};
};

} // namespace GVZCore
