#pragma once

#include <mutex>
#include <utility>

/// A value that several threads share, which can only be reached with its lock held. Hold the lock briefly, and never
/// while a message is dispatched. The lock is not re-entrant, unless `Mutex` is std::recursive_mutex: that suits a
/// value whose holder calls out to code that may ask for it again on the same thread, and which is whole at every such
/// call.
///
///     m_numbers.lock()->push_back(number);
template <class T, class Mutex = std::mutex>
class Guarded
{
public:
    /// Holds the lock while it lives.
    template <class Value>
    class Access
    {
    public:
        Access(Mutex& mutex, Value& value) : m_held(mutex), m_value(value) {}

        Value* operator->() const noexcept { return &m_value; }
        Value& operator*() const noexcept { return m_value; }

    private:
        std::lock_guard<Mutex> m_held;
        Value& m_value;
    };

    Access<T> lock() { return {m_mutex, m_value}; }
    Access<const T> lock() const { return {m_mutex, m_value}; }

    T copy() const { return *lock(); }
    /// The old value is destroyed after the lock has been left.
    void replace(T value) { std::swap(*lock(), value); }

private:
    mutable Mutex m_mutex;
    T m_value{};
};
