/*
 * Keeps items in one circular buffer, addressed by a start index and a size, so that taking from
 * the front moves nothing. Offsets from the oldest item become buffer positions in index_of(), and
 * block copies split in two at the buffer's end. Additions first go through make_room(), which may
 * move everything to a larger buffer.
 */
#pragma once

#include "k2dtoolkit/Result.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <new>

/// A growable ring that copies in blocks. fetch(), pop() and remove() must stay within what is held.
template <class T>
class KT_FIFO
{
public:
    int size() const noexcept { return m_size; }
    int capacity() const noexcept { return m_capacity; }

    /// Appends; a ring that cannot grow answers Out_Of_Memory and stays as it was.
    KT_Result add(int count, const T* items)
    {
        KT_RETURN_IF_FAILED(make_room(count));
        const int tail = index_of(m_size);
        // With capacity 8, start 5 and size 2 the tail is 7: of three new items one goes to slot
        // 7, two to slots 0 and 1.
        const int first = std::min(count, m_capacity - tail);
        std::copy_n(items, first, m_buffer.get() + tail);
        std::copy_n(items + first, count - first, m_buffer.get());
        m_size += count;
        return KT_Result::Success;
    }

    /// Makes `item` the next one to be popped.
    KT_Result add_front(const T& item)
    {
        KT_RETURN_IF_FAILED(make_room(1));
        // One slot back from the start, so a start of 0 wraps to the last slot.
        m_start = index_of(m_capacity - 1);
        m_buffer[m_start] = item;
        ++m_size;
        return KT_Result::Success;
    }

    /// Copies without removing; `offset` counts from the oldest item.
    void fetch(int count, int offset, T* destination) const noexcept
    {
        const int from = index_of(offset);
        const int first = std::min(count, m_capacity - from);
        std::copy_n(m_buffer.get() + from, first, destination);
        std::copy_n(m_buffer.get(), count - first, destination + first);
    }

    void remove(int count) noexcept
    {
        m_size -= count;
        m_start = m_size == 0 ? 0 : index_of(count);
    }

    void pop(int count, T* destination) noexcept
    {
        fetch(count, 0, destination);
        remove(count);
    }

private:
    int index_of(int offset) const noexcept
    {
        // Comparing with the room before the end avoids m_start + offset, which could overflow in
        // a huge ring.
        const int before_end = m_capacity - m_start;
        return offset < before_end ? m_start + offset : offset - before_end;
    }

    KT_Result make_room(int count)
    {
        if (count <= m_capacity - m_size)
            return KT_Result::Success;
        // In 64 bits the sum cannot overflow before the limit is checked. An empty ring asked for
        // 10 items gets 11 + 2 = 13 slots.
        const std::int64_t needed = std::int64_t{m_size} + count + 1;
        const std::int64_t capacity = needed + needed / 4;
        if (capacity > std::numeric_limits<int>::max())
            return KT_Result::Out_Of_Memory;
        std::unique_ptr<T[]> buffer(new (std::nothrow) T[capacity]);
        if (!buffer)
            return KT_Result::Out_Of_Memory;

        // This must precede the new capacity and start, because fetch() still wraps by the old
        // ones.
        fetch(m_size, 0, buffer.get());
        m_buffer = std::move(buffer);
        m_capacity = static_cast<int>(capacity);
        m_start = 0;
        return KT_Result::Success;
    }

    std::unique_ptr<T[]> m_buffer;
    int m_size = 0;
    int m_capacity = 0;
    int m_start = 0;
};
