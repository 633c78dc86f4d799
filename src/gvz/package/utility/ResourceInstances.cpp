#include "gvz/package/utility/ResourceInstances.h"

#include <algorithm>

namespace GVZToolkit {

GVZInstance& ResourceInstances::add(std::unique_ptr<GVZInstance> instance)
{
    GVZInstance& added = *m_instances.emplace_back(std::move(instance));
    m_byRenderable[added.renderable()].push_back(&added);
    return added;
}

void ResourceInstances::takeFrom(ResourceInstances& other)
{
    // All the room first, so that a failure leaves every instance where it is.
    m_instances.reserve(m_instances.size() + other.m_instances.size());
    for (const auto& [renderable, instances] : other.m_byRenderable) {
        auto& ours = m_byRenderable[renderable];
        ours.reserve(ours.size() + instances.size());
    }

    for (const auto& [renderable, instances] : other.m_byRenderable) {
        auto& ours = m_byRenderable[renderable];
        for (GVZInstance* instance : instances)
            ours.push_back(instance);
    }
    std::ranges::move(other.m_instances, std::back_inserter(m_instances));
    other.m_instances.clear();
    other.m_byRenderable.clear();
}

std::span<GVZInstance* const> ResourceInstances::of(const GVZRenderable* renderable) const
{
    const auto entry = m_byRenderable.find(renderable);
    return entry == m_byRenderable.end() ? std::span<GVZInstance* const>() : entry->second;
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

} // namespace GVZToolkit
