#pragma once

#include "gvzcore/Memory.h"

#include <functional>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

namespace GVZCore {

/// How containers hand out their elements. A new or reset iterator stands on the first element, and next() answers
/// whether there is one after moving. Walk it with each().
template <class T>
class GVZIterator
{
public:
    virtual ~GVZIterator() = default;
    virtual void reset() = 0;
    virtual bool valid() = 0;
    virtual bool next() = 0;
    /// Throws when the iterator is not valid.
    virtual T& get() = 0;
};

/// The same for the entries of a map.
template <class K, class V>
class GVZKVIterator
{
public:
    virtual ~GVZKVIterator() = default;
    virtual void reset() = 0;
    virtual bool valid() = 0;
    virtual bool next() = 0;
    virtual const K& key() = 0;
    virtual V& value() = 0;
};

template <class T>
using GVZConstIterator = GVZIterator<const T>;
template <class K, class V>
using GVZKVConstIterator = GVZKVIterator<K, const V>;

/// Walks elements of its own, so the container that they came from may change meanwhile.
template <class T>
class GVZVectorIterator : public GVZIterator<T>
{
public:
    using Elements = std::vector<std::remove_const_t<T>>;

    explicit GVZVectorIterator(Elements elements = {}) noexcept : m_elements(std::move(elements)) {}

    void reset() override { m_index = 0; }
    bool valid() override { return m_index < m_elements.size(); }
    bool next() override { return valid() && ++m_index < m_elements.size(); }
    T& get() override
    {
        if (!valid())
            throw GVZDoesNotExistException(u"No more elements");
        return m_elements[m_index];
    }

protected:
    Elements m_elements;
    std::size_t m_index = 0;
};

template <class T>
using GVZVectorConstIterator = GVZVectorIterator<const T>;

/// An iterator that its producer fills, all at once or with add().
template <class T>
class GVZCachingIterator : public GVZVectorIterator<T>
{
public:
    using GVZVectorIterator<T>::GVZVectorIterator;

    T& get() override
    {
        if (!this->valid())
            throw GVZDoesNotExistException(u"No element");
        return this->m_elements[this->m_index];
    }
    /// An iterator that was past its end stands on the first element afterwards.
    virtual void add(const T& element)
    {
        const bool ended = !this->valid();
        allocating(u"Failed to allocate buffer", [&] { this->m_elements.push_back(element); });
        if (ended)
            this->reset();
    }
};

template <class T>
using GVZBasicIteratorImpl = GVZCachingIterator<T>;

/// What the iterators over a stretch of positions, from `first` to before `last`, have in common: the reset(),
/// valid() and next() of `Interface`, which is an iterator interface or a class that derives from several. A derived
/// iterator adds the accessors, each with its own failure.
template <class Interface, class Position>
class GVZPositionIterator : public Interface
{
public:
    GVZPositionIterator(Position first, Position last) : m_first(first), m_last(last), m_current(first) {}

    void reset() override { m_current = m_first; }
    bool valid() override { return m_current != m_last; }
    bool next() override { return valid() && ++m_current != m_last; }

protected:
    /// Where the iterator stands; an element only while it is valid.
    const Position& position() const noexcept { return m_current; }

private:
    Position m_first, m_last, m_current;
};

/// Walks a standard range that it borrows, handing out what `Project` makes of each element. The range must outlive
/// the iterator and keep its positions valid.
template <class T, class Position, class Project = std::identity>
class GVZRangeIterator : public GVZPositionIterator<GVZIterator<T>, Position>
{
public:
    GVZRangeIterator(Position first, Position last) : GVZPositionIterator<GVZIterator<T>, Position>(first, last) {}
    template <class Range>
    explicit GVZRangeIterator(Range& range) : GVZRangeIterator(range.begin(), range.end())
    {}

    T& get() override
    {
        if (!this->valid())
            throw GVZDoesNotExistException(u"No more elements");
        return Project{}(*this->position());
    }
};

/// A range over an iterator that it owns; see each().
template <class Iterator>
class IteratorRange
{
public:
    struct Cursor
    {
        decltype(auto) operator*() const
        {
            if constexpr (requires { iterator->get(); })
                return iterator->get();
            else
                return std::pair<decltype(iterator->key()), decltype(iterator->value())>(iterator->key(),
                                                                                         iterator->value());
        }
        void operator++() { iterator->next(); }
        bool operator==(std::default_sentinel_t) const { return !iterator || !iterator->valid(); }

        Iterator* iterator;
    };

    explicit IteratorRange(std::unique_ptr<Iterator> iterator) noexcept : m_iterator(std::move(iterator)) {}

    Cursor begin() const noexcept { return {m_iterator.get()}; }
    std::default_sentinel_t end() const noexcept { return {}; }

private:
    std::unique_ptr<Iterator> m_iterator;
};

/// Walks an iterator in a range-based for loop, and deletes it afterwards. Null is an empty range.
///
///     for (GVZResource* resource : each(section.findResourcesByRole(role)))
///     for (auto [name, value] : each(list.iterator()))
template <class Iterator>
IteratorRange<Iterator> each(std::unique_ptr<Iterator> iterator) noexcept
{
    return IteratorRange<Iterator>(std::move(iterator));
}

/// The elements that `iterator` has left. Null gives none.
template <class Iterator>
auto toVector(std::unique_ptr<Iterator> iterator)
{
    std::vector<std::remove_cvref_t<decltype(iterator->get())>> elements;
    for (auto& element : each(std::move(iterator)))
        elements.push_back(element);
    return elements;
}

} // namespace GVZCore
