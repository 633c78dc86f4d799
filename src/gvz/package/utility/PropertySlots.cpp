#include "gvz/package/utility/PropertySlots.h"

#include <algorithm>
#include <array>
#include <bit>
#include <functional>
#include <mutex>
#include <numeric>

namespace GVZToolkit {

static_assert(sizeof(GVZPropertySlots::Slot) == 4 * sizeof(void*));

namespace {

/// A run of a merge sort, and the most keys that are sorted without one.
constexpr std::ptrdiff_t kRun = 32;

/// Sorts short runs in place and then merges them, a pass at a time, which keeps to the cache on a large array. Like
/// any merge it keeps equal items in their order.
template <class Item, class Less>
void mergeSort(std::vector<Item>& items, Less less)
{
    const std::ptrdiff_t size = std::ssize(items);
    const auto at = [](std::vector<Item>& in, std::ptrdiff_t i) { return in.begin() + i; };
    for (std::ptrdiff_t first = 0; first < size; first += kRun)
        std::sort(at(items, first), at(items, std::min(first + kRun, size)), less);
    if (size <= kRun)
        return;

    std::vector<Item> merged(items.size());
    for (std::ptrdiff_t width = kRun; width < size; width *= 2) {
        for (std::ptrdiff_t first = 0; first < size; first += 2 * width) {
            const std::ptrdiff_t middle = std::min(first + width, size);
            const std::ptrdiff_t last = std::min(first + 2 * width, size);
            std::merge(at(items, first), at(items, middle), at(items, middle), at(items, last), at(merged, first),
                       less);
        }
        items.swap(merged);
    }
}

} // namespace

auto GVZPropertySlots::find(std::u16string_view category, std::u16string_view name) const -> Position
{
    const auto holds = [&](const Slot& slot) { return slot.name->view() == name && slot.category->view() == category; };
    if (m_table.empty()) {
        const auto found = std::ranges::find_if(m_slots, holds);
        return found == m_slots.end() ? kNone : static_cast<Position>(found - m_slots.begin());
    }
    // Slots are never taken out of the table but the one just added, so a search may stop at the first gap.
    const std::uint32_t hash = hashOf(category, name);
    const std::size_t mask = m_table.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        const Cell cell = m_table[i];
        if (cell.entry == 0)
            return kNone;
        if (cell.hash == hash && holds(m_slots[cell.entry - 1]))
            return cell.entry - 1;
    }
}

auto GVZPropertySlots::insert(const GVZString& category, const GVZString& name, bool& added) -> Position
{
    const Position found = find(category.view(), name.view());
    added = found == kNone;
    if (!added)
        return found;

    reserveOneMore();
    const auto position = static_cast<Position>(m_slots.size());
    m_slots.push_back({&category, &name});
    if (m_order)
        m_order->forget();
    if (!m_table.empty())
        place(position, hashOf(category.view(), name.view()));
    return position;
}

void GVZPropertySlots::removeAdded() noexcept
{
    const Slot& slot = m_slots.back();
    if (!m_table.empty()) {
        // The newest is the last of its cluster to arrive, so nothing after it relies on its cell being taken.
        const std::size_t mask = m_table.size() - 1;
        std::size_t i = hashOf(slot.category->view(), slot.name->view()) & mask;
        while (m_table[i].entry != m_slots.size())
            i = (i + 1) & mask;
        m_table[i] = {};
    }
    m_slots.pop_back();
    if (m_order)
        m_order->forget();
}

std::vector<GVZPropertySlots::Position> GVZPropertySlots::inOrderOfKey(const GVZString* category) const
{
    if (!m_order)
        return sorted(category);
    std::vector<Position> positions;
    for (const Position position : order()) {
        if (isOf(m_slots[position], category))
            positions.push_back(position);
    }
    return positions;
}

std::vector<GVZPropertySlots::Position> GVZPropertySlots::named(std::u16string_view name) const
{
    const auto categoryOf = [this](Position position) { return m_slots[position].category->view(); };
    std::vector<Position> positions;
    if (!m_order) {
        for (Position position = 0; position < m_slots.size(); ++position) {
            if (m_slots[position].name->view() == name)
                positions.push_back(position);
        }
        std::ranges::sort(positions, std::less(), categoryOf);
        return positions;
    }
    const auto nameOf = [this](Position position) { return m_slots[position].name->view(); };
    const auto [first, last] = std::ranges::equal_range(orderOfName(), name, std::less(), nameOf);
    return {first, last};
}

namespace {

/// Sorts `positions` once after a change, under the lock that all containers share: readers may come on any thread.
template <class Sort>
const std::vector<GVZPropertySlots::Position>& kept(std::atomic<bool>& current,
                                                    std::vector<GVZPropertySlots::Position>& positions, Sort sort)
{
    if (!current.load(std::memory_order_acquire)) {
        static std::mutex sorting;
        const std::lock_guard lock(sorting);
        if (!current.load(std::memory_order_relaxed)) {
            positions = sort();
            current.store(true, std::memory_order_release);
        }
    }
    return positions;
}

} // namespace

const std::vector<GVZPropertySlots::Position>& GVZPropertySlots::order() const
{
    return kept(m_order->current, m_order->positions, [this] { return sorted(nullptr); });
}

const std::vector<GVZPropertySlots::Position>& GVZPropertySlots::orderOfName() const
{
    return kept(m_order->namesCurrent, m_order->byName, [this] {
        std::vector<Position> positions(m_slots.size());
        std::iota(positions.begin(), positions.end(), Position{0});
        std::ranges::sort(positions, [this](Position a, Position b) {
            const Slot& one = m_slots[a];
            const Slot& other = m_slots[b];
            if (const auto order = one.name->view() <=> other.name->view(); order != 0)
                return order < 0;
            return one.category->view() < other.category->view();
        });
        return positions;
    });
}

std::vector<GVZPropertySlots::Position> GVZPropertySlots::sorted(const GVZString* category) const
{
    // Each key is sorted with the head of its name: going through the slot and the strings for every comparison is
    // most of the time that a large container takes. The heads settle most comparisons within the array, which is kept
    // small, because a large sort is bound by the memory that it moves.
    struct Keyed
    {
        /// The first units of the name, padded with zeros, as numbers that compare as the units do. Padding sorts
        /// below every unit, so where the heads differ they order the names, and where they are the same the names
        /// decide.
        std::array<std::uint64_t, 3> head;
        const GVZString* category;
        Position position;
    };
    const auto less = [this](const Keyed& a, const Keyed& b) {
        // Texts are pooled, so one category is mostly one string.
        if (a.category != b.category) {
            if (const int order = a.category->view().compare(b.category->view()); order != 0)
                return order < 0;
        }
        if (const auto order = a.head <=> b.head; order != 0)
            return order < 0;
        return m_slots[a.position].name->view() < m_slots[b.position].name->view();
    };
    const auto headOf = [](std::u16string_view name) {
        std::array<std::uint64_t, 3> head{};
        for (std::size_t i = 0; i < std::min(name.size(), head.size() * 4); ++i)
            head[i / 4] |= std::uint64_t{name[i]} << (16 * (3 - i % 4));
        return head;
    };

    const auto keyOf = [&](Position position) {
        const Slot& slot = m_slots[position];
        return Keyed{headOf(slot.name->view()), slot.category, position};
    };

    std::vector<Position> positions;
    if (!category)
        positions.reserve(m_slots.size());
    for (Position position = 0; position < m_slots.size(); ++position) {
        if (isOf(m_slots[position], category))
            positions.push_back(position);
    }
    // A single key is in order as it stands. Most containers hold a few, whose keys are sorted on the stack.
    if (positions.size() < 2)
        return positions;
    if (std::ssize(positions) <= kRun) {
        std::array<Keyed, kRun> keyed;
        const auto end = std::ranges::transform(positions, keyed.begin(), keyOf).out;
        std::sort(keyed.begin(), end, less);
        std::ranges::transform(keyed.begin(), end, positions.begin(), &Keyed::position);
        return positions;
    }
    std::vector<Keyed> keyed(positions.size());
    std::ranges::transform(positions, keyed.begin(), keyOf);
    mergeSort(keyed, less);
    std::ranges::transform(keyed, positions.begin(), &Keyed::position);
    return positions;
}

bool GVZPropertySlots::isOf(const Slot& slot, const GVZString* category) noexcept
{
    return !category || slot.category == category || *slot.category == *category;
}

std::uint32_t GVZPropertySlots::hashOf(std::u16string_view category, std::u16string_view name) noexcept
{
    return static_cast<std::uint32_t>(GVZCore::hashOfText(category) * 31 + GVZCore::hashOfText(name));
}

void GVZPropertySlots::reserveOneMore()
{
    const std::size_t size = m_slots.size();
    if (size == m_slots.capacity()) {
        // Most containers hold a handful of properties, for which doubling would waste a third of their room.
        m_slots.reserve(size < kFew ? size + 2 : size * 2);
    }
    // At most half full, so that a search meets a gap soon.
    if (size + 1 > kFew && 2 * (size + 1) > m_table.size()) {
        if (!m_order)
            m_order = std::make_unique<tOrder>();
        rehash(std::bit_ceil(2 * (size + 1)));
    }
}

void GVZPropertySlots::rehash(std::size_t tableSize)
{
    std::vector<Cell> table(tableSize);
    m_table.swap(table);
    if (table.empty()) {
        for (Position position = 0; position < m_slots.size(); ++position)
            place(position, hashOf(m_slots[position].category->view(), m_slots[position].name->view()));
        return;
    }
    for (const Cell cell : table) {
        if (cell.entry != 0)
            place(cell.entry - 1, cell.hash);
    }
}

void GVZPropertySlots::place(Position position, std::uint32_t hash) noexcept
{
    std::size_t i = hash & (m_table.size() - 1);
    while (m_table[i].entry != 0)
        i = (i + 1) & (m_table.size() - 1);
    m_table[i] = {.entry = position + 1, .hash = hash};
}

} // namespace GVZToolkit
