#include "gvz/package/utility/PropertySlots.h"

#include <algorithm>
#include <bit>
#include <functional>

namespace GVZToolkit {

static_assert(sizeof(GVZPropertySlots::Slot) == 4 * sizeof(void*));

auto GVZPropertySlots::find(std::u16string_view category, std::u16string_view name) const noexcept -> Position
{
    const auto holds = [&](const Slot& slot) { return slot.name->view() == name && slot.category->view() == category; };
    if (m_table.empty()) {
        const auto found = std::ranges::find_if(m_slots, holds);
        return found == m_slots.end() ? kNone : static_cast<Position>(found - m_slots.begin());
    }
    // Slots are never taken out of the table but the one just added, so a search may stop at the first gap.
    const std::size_t mask = m_table.size() - 1;
    for (std::size_t i = home(category, name);; i = (i + 1) & mask) {
        if (m_table[i] == 0)
            return kNone;
        if (holds(m_slots[m_table[i] - 1]))
            return m_table[i] - 1;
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
    if (!m_table.empty()) {
        std::size_t i = home(category.view(), name.view());
        while (m_table[i] != 0)
            i = (i + 1) & (m_table.size() - 1);
        m_table[i] = position + 1;
    }
    return position;
}

void GVZPropertySlots::removeAdded() noexcept
{
    const Slot& slot = m_slots.back();
    if (!m_table.empty()) {
        // The newest is the last of its cluster to arrive, so nothing after it relies on its cell being taken.
        std::size_t i = home(slot.category->view(), slot.name->view());
        while (m_table[i] != m_slots.size())
            i = (i + 1) & (m_table.size() - 1);
        m_table[i] = 0;
    }
    m_slots.pop_back();
}

std::vector<GVZPropertySlots::Position> GVZPropertySlots::inOrderOfKey(const GVZString* category) const
{
    std::vector<Position> positions;
    for (Position position = 0; position < m_slots.size(); ++position) {
        if (isOf(m_slots[position], category))
            positions.push_back(position);
    }
    std::ranges::sort(positions, [&](Position a, Position b) {
        const Slot& left = m_slots[a];
        const Slot& right = m_slots[b];
        if (left.category != right.category) {
            if (const int order = left.category->view().compare(right.category->view()); order != 0)
                return order < 0;
        }
        return left.name != right.name && left.name->view() < right.name->view();
    });
    return positions;
}

bool GVZPropertySlots::isOf(const Slot& slot, const GVZString* category) noexcept
{
    return !category || slot.category == category || *slot.category == *category;
}

std::size_t GVZPropertySlots::home(std::u16string_view category, std::u16string_view name) const noexcept
{
    const std::hash<std::u16string_view> hash;
    return (hash(category) * 31 + hash(name)) & (m_table.size() - 1);
}

void GVZPropertySlots::reserveOneMore()
{
    const std::size_t size = m_slots.size();
    if (size == m_slots.capacity()) {
        // Most containers hold a handful of properties, for which doubling would waste a third of their room.
        m_slots.reserve(size < kFew ? size + 2 : size * 2);
    }
    // At most half full, so that a search meets a gap soon.
    if (size + 1 > kFew && 2 * (size + 1) > m_table.size())
        rehash(std::bit_ceil(2 * (size + 1)));
}

void GVZPropertySlots::rehash(std::size_t tableSize)
{
    std::vector<Position> table(tableSize, 0);
    m_table.swap(table);
    const std::size_t mask = tableSize - 1;
    for (Position position = 0; position < m_slots.size(); ++position) {
        const Slot& slot = m_slots[position];
        std::size_t i = home(slot.category->view(), slot.name->view());
        while (m_table[i] != 0)
            i = (i + 1) & mask;
        m_table[i] = position + 1;
    }
}

} // namespace GVZToolkit
