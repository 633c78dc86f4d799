#pragma once

#include "gvzcore/Functors.h"
#include "gvzcore/Iterator.h"

#include <set>

namespace GVZCore {

/// An ordered set. Its iterators borrow it, and stay usable until their own element is erased.
template <class T, class Less = tGVZCompareLess<T>>
class GVZSortedList
{
    using Set = std::set<T, Less>;

public:
    using Iterator = GVZRangeIterator<const T, typename Set::const_iterator>;
    using ConstIterator = Iterator;

    void clear() noexcept { m_elements.clear(); }
    std::size_t size() const noexcept { return m_elements.size(); }

    /// From this element to the end; not valid when it is absent.
    std::unique_ptr<Iterator> iteratorFromKey(const T& element) const { return walkFrom(m_elements.find(element)); }
    std::unique_ptr<Iterator> iterator() const { return walkFrom(begin()); }
    std::unique_ptr<ConstIterator> constIteratorFromKey(const T& element) const { return iteratorFromKey(element); }
    std::unique_ptr<ConstIterator> constIterator() const { return iterator(); }

    bool contains(const T& element) const { return m_elements.contains(element); }
    bool erase(const T& element) { return m_elements.erase(element) != 0; }
    /// True when the element is new. Otherwise, with `replace`, it takes the place of its equivalent.
    bool insert(T element, bool replace = true)
    {
        const auto [position, added] =
            allocating(u"Failed to allocate node", [&] { return m_elements.insert(element); });
        if (!added && replace) {
            auto node = m_elements.extract(position);
            node.value() = std::move(element);
            m_elements.insert(std::move(node));
        }
        return added;
    }

    auto begin() const noexcept { return m_elements.begin(); }
    auto end() const noexcept { return m_elements.end(); }

private:
    std::unique_ptr<Iterator> walkFrom(typename Set::const_iterator first) const
    {
        return allocate<Iterator>(u"Failed to allocate iterator", first, end());
    }

    Set m_elements;
};

} // namespace GVZCore
