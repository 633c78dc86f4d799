#include "gvz/package/utility/ResourceInstances.h"

#include <algorithm>
#include <bit>

namespace GVZToolkit {
namespace {

constexpr std::size_t kFirstSlotCount = 16;

/// Spreads addresses, whose low bits are alike, over all the slots.
std::uint32_t hashOf(const GVZRenderable* renderable) noexcept
{
    return static_cast<std::uint32_t>((std::bit_cast<std::uintptr_t>(renderable) * 0x9E3779B97F4A7C15ULL) >> 32);
}

} // namespace

GVZInstance& ResourceInstances::add(std::unique_ptr<GVZInstance> instance)
{
    // The group's room first, so that a failure files nothing; an empty group finds nothing.
    Group& group = groupOf(instance->renderable());
    group.instances.reserve(group.instances.size() + 1);

    GVZInstance& added = *m_instances.emplace_back(std::move(instance));
    group.instances.push_back(&added);
    return added;
}

void ResourceInstances::takeFrom(ResourceInstances& other)
{
    // All the room first, so that a failure leaves every instance where it is.
    m_instances.reserve(m_instances.size() + other.m_instances.size());
    for (const Group& theirs : other.m_groups) {
        Group& ours = groupOf(theirs.renderable);
        ours.instances.reserve(ours.instances.size() + theirs.instances.size());
    }

    for (const Group& theirs : other.m_groups) {
        Group& ours = m_groups[groupPlace(theirs.renderable)];
        for (GVZInstance* instance : theirs.instances)
            ours.instances.push_back(instance);
    }
    std::ranges::move(other.m_instances, std::back_inserter(m_instances));
    other.m_instances.clear();
    other.m_groups.clear();
    other.m_slots.clear();
}

std::span<GVZInstance* const> ResourceInstances::of(const GVZRenderable* renderable) const
{
    const std::uint32_t place = groupPlace(renderable);
    return place == kNoGroup ? std::span<GVZInstance* const>() : m_groups[place].instances;
}

std::vector<GVZInstance*> ResourceInstances::groupedByRenderable() const
{
    std::vector<GVZInstance*> grouped;
    grouped.reserve(m_instances.size());
    for (const auto& instance : m_instances) {
        const auto group = of(instance->renderable());
        if (!group.empty() && group.front() == instance.get())
            grouped.insert(grouped.end(), group.begin(), group.end());
    }
    return grouped;
}

std::uint32_t ResourceInstances::groupPlace(const GVZRenderable* renderable) const noexcept
{
    return m_slots.empty() ? kNoGroup : m_slots[slotOf(renderable, hashOf(renderable))].group;
}

ResourceInstances::Group& ResourceInstances::groupOf(const GVZRenderable* renderable)
{
    if (2 * m_groups.size() >= m_slots.size())
        grow();
    const std::uint32_t hash = hashOf(renderable);
    Slot& slot = m_slots[slotOf(renderable, hash)];
    if (slot.group == kNoGroup) {
        m_groups.push_back({renderable, {}});
        slot = {hash, static_cast<std::uint32_t>(m_groups.size() - 1)};
    }
    return m_groups[slot.group];
}

std::size_t ResourceInstances::slotOf(const GVZRenderable* renderable, std::uint32_t hash) const noexcept
{
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t place = hash & mask;; place = (place + 1) & mask) {
        const Slot& slot = m_slots[place];
        if (slot.group == kNoGroup || (slot.hash == hash && m_groups[slot.group].renderable == renderable))
            return place;
    }
}

void ResourceInstances::grow()
{
    std::vector<Slot> slots(std::max(kFirstSlotCount, 2 * m_slots.size()));
    m_slots.swap(slots);
    for (const Slot& slot : slots) {
        if (slot.group != kNoGroup)
            m_slots[slotOf(m_groups[slot.group].renderable, slot.hash)] = slot;
    }
}

} // namespace GVZToolkit
