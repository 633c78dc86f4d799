#include "gvz/package/utility/ResourceInstances.h"

#include <algorithm>
#include <bit>

namespace GVZToolkit {
namespace {

/// 2^64 over the golden ratio: a product with it spreads addresses, whose low bits are alike, over its high bits.
constexpr std::uint64_t kGoldenMultiplier = 0x9E3779B97F4A7C15ULL;

/// No document chooses addresses, so the hash needs no seed of the process, as that of texts does.
std::uint32_t hashOf(const GVZRenderable* renderable) noexcept
{
    return static_cast<std::uint32_t>((std::bit_cast<std::uintptr_t>(renderable) * kGoldenMultiplier) >> 32);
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
    return place == HashSlots::kNoEntry ? std::span<GVZInstance* const>() : m_groups[place].instances;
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

std::uint32_t ResourceInstances::groupPlace(const GVZRenderable* renderable) const
{
    return m_slots.find(hashOf(renderable), isRenderable(renderable));
}

ResourceInstances::Group& ResourceInstances::groupOf(const GVZRenderable* renderable)
{
    const std::uint32_t place = m_slots.findOrAdd(m_groups.size(), hashOf(renderable), isRenderable(renderable), [&] {
        m_groups.push_back({renderable, {}});
        return static_cast<std::uint32_t>(m_groups.size() - 1);
    });
    return m_groups[place];
}

} // namespace GVZToolkit
