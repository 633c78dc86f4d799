#pragma once

#include "gvzcore/Functors.h"
#include "gvzcore/Iterator.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace GVZCore {

/// What the ordered and the sorted vector share. A vector never owns what its elements point to. Access out of range
/// is a GVZUnexpectedException. iterator() and constIterator() walk a copy; begin() and end() walk the vector itself.
template <class T>
class GVZVector
{
public:
    std::size_t size() const noexcept { return m_elements.size(); }
    bool empty() const noexcept { return m_elements.empty(); }
    void clear() noexcept { m_elements.clear(); }

    const T& front() const { return nonEmpty().front(); }
    const T& back() const { return nonEmpty().back(); }
    const T& operator[](std::size_t index) const { return *positionOf(index); }
    bool operator==(const GVZVector&) const = default;

    void eraseAt(std::size_t index) { m_elements.erase(positionOf(index)); }
    /// Removes every element equal to `element`; false when there was none.
    bool erase(T element) { return std::erase(m_elements, element) != 0; }

    std::unique_ptr<GVZVectorIterator<T>> iterator() const
    {
        return allocate<GVZVectorIterator<T>>(u"Failed to allocate iterator", m_elements);
    }
    std::unique_ptr<GVZVectorConstIterator<T>> constIterator() const
    {
        return allocate<GVZVectorConstIterator<T>>(u"Failed to allocate iterator", m_elements);
    }

    auto begin() const noexcept { return m_elements.begin(); }
    auto end() const noexcept { return m_elements.end(); }

protected:
    GVZVector() = default;

    std::vector<T> m_elements;

private:
    const std::vector<T>& nonEmpty(const std::source_location& where = std::source_location::current()) const
    {
        if (empty())
            throw GVZUnexpectedException(u"The vector has no elements", where);
        return m_elements;
    }

    auto positionOf(std::size_t index, const std::source_location& where = std::source_location::current()) const
    {
        if (index >= size())
            throw GVZUnexpectedException(u"Vector index is past the end of range", where);
        return begin() + static_cast<std::ptrdiff_t>(index);
    }
};

/// Keeps the order of insertion, and duplicates. Searches are linear.
template <class T, class Equal = tGVZCompareEqual<T>>
class GVZOrderedVector : public GVZVector<T>
{
public:
    std::size_t count(const T& element) const { return std::ranges::count_if(*this, equalTo(element)); }

    /// Leaves `index` at the first equal element, or at the size when there is none.
    bool findFirst(const T& element, std::size_t& index) const
    {
        index = std::ranges::find_if(*this, equalTo(element)) - this->begin();
        return index < this->size();
    }

    /// Replaces `indices` by those of all equal elements, and returns how many they are.
    std::size_t findAll(const T& element, std::vector<std::uint32_t>& indices) const
    {
        indices.clear();
        for (std::uint32_t i = 0; i < this->size(); ++i) {
            if (Equal{}(element, this->m_elements[i]))
                indices.push_back(i);
        }
        return indices.size();
    }

    void push_back(T element) { this->m_elements.push_back(std::move(element)); }

    /// An index equal to the size appends.
    void insertAt(T element, std::size_t index)
    {
        if (index > this->size())
            throw GVZUnexpectedException(u"The insertion index is larger than the vector size");
        this->m_elements.insert(this->begin() + static_cast<std::ptrdiff_t>(index), std::move(element));
    }

private:
    static auto equalTo(const T& element)
    {
        return [&element](const T& other) { return Equal{}(element, other); };
    }
};

/// Keeps its elements in order. Searches are logarithmic.
template <class T, class Less = tGVZCompareLess<T>>
class GVZSortedVector : public GVZVector<T>
{
public:
    explicit GVZSortedVector(bool allowDuplicates = false) noexcept : m_allowDuplicates(allowDuplicates) {}

    std::size_t count(const T& element) const { return std::ranges::equal_range(*this, element, Less{}).size(); }

    /// Sets `index` only when an equivalent element is found.
    bool findFirst(const T& element, std::size_t& index) const
    {
        const auto equivalent = std::ranges::equal_range(*this, element, Less{});
        if (!equivalent.empty())
            index = equivalent.begin() - this->begin();
        return !equivalent.empty();
    }

    /// A duplicate goes before its equivalents, or is ignored where duplicates are not allowed.
    void insert(T element)
    {
        const auto equivalent = std::ranges::equal_range(*this, element, Less{});
        if (m_allowDuplicates || equivalent.empty())
            this->m_elements.insert(equivalent.begin(), std::move(element));
    }

private:
    bool m_allowDuplicates;
};

/// Walks a vector of strings that it borrows.
using GVZStringVectorIterator = GVZRangeIterator<const GVZString, std::vector<GVZString>::const_iterator>;

} // namespace GVZCore
