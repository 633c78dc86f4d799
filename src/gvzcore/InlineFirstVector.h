#pragma once

#include <cstddef>
#include <span>
#include <type_traits>
#include <vector>

namespace GVZCore {

/// A sequence that holds a lone element inline, and two or more in a vector of its own. It serves lists that nearly
/// always have one element, such as the tokens of one observable, which then need no room beside their holder.
/// Elements are small values, such as pointers and iterators, whose copies throw nothing.
template <class T>
class GVZInlineFirstVector
{
    static_assert(std::is_nothrow_copy_constructible_v<T> && std::is_nothrow_copy_assignable_v<T>);

public:
    std::size_t size() const noexcept { return m_size; }
    bool empty() const noexcept { return m_size == 0; }

    T* begin() noexcept { return m_size > 1 ? m_more.data() : &m_first; }
    T* end() noexcept { return begin() + m_size; }
    const T* begin() const noexcept { return m_size > 1 ? m_more.data() : &m_first; }
    const T* end() const noexcept { return begin() + m_size; }
    operator std::span<const T>() const noexcept { return {begin(), m_size}; }

    /// After this, push_back() throws nothing until there are `count` elements.
    void reserve(std::size_t count)
    {
        if (count > 1)
            m_more.reserve(count);
    }

    /// Adds nothing when it throws.
    void push_back(const T& element)
    {
        if (m_size == 0) {
            m_first = element;
        } else {
            if (m_size == 1) {
                m_more.reserve(2);
                m_more.push_back(m_first);
            }
            m_more.push_back(element);
        }
        ++m_size;
    }

    /// `place` is one of this sequence's own.
    void erase(const T* place) noexcept
    {
        if (m_size == 2) {
            m_first = m_more[place == m_more.data() ? 1 : 0];
            m_more.clear();
        } else if (m_size > 2) {
            m_more.erase(m_more.begin() + (place - m_more.data()));
        }
        --m_size;
    }

private:
    T m_first{};
    std::vector<T> m_more; // every element, once there are two
    std::size_t m_size = 0;
};

} // namespace GVZCore
