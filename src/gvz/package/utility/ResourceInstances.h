#pragma once

#include "gvz/package/Instance.h"
#include "gvz/package/utility/HashSlots.h"
#include "gvzcore/InlineFirstVector.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace GVZToolkit {

/// Owns the instances that were read from one section content resource, and finds them by their renderable.
class ResourceInstances
{
public:
    /// The instance must keep its renderable from now on.
    GVZInstance& add(std::unique_ptr<GVZInstance> instance);
    /// Moves the instances of `other` in after these. Moves none when it throws.
    void takeFrom(ResourceInstances& other);

    /// In the order added.
    std::span<GVZInstance* const> of(const GVZRenderable* renderable) const;
    /// The instances of one renderable after those of the other, in the order in which the renderables first came.
    std::vector<GVZInstance*> groupedByRenderable() const;

    bool empty() const noexcept { return m_instances.empty(); }
    auto begin() const noexcept { return m_instances.begin(); }
    auto end() const noexcept { return m_instances.end(); }

private:
    /// Most renderables have one instance, which the group then holds inline. It borrows them from m_instances.
    struct Group
    {
        const GVZRenderable* renderable;
        GVZCore::GVZInlineFirstVector<GVZInstance*> instances;
    };

    /// The place in m_groups of the renderable's group, or HashSlots::kNoEntry.
    std::uint32_t groupPlace(const GVZRenderable* renderable) const;
    /// Adds an empty group for a renderable that has none.
    Group& groupOf(const GVZRenderable* renderable);
    auto isRenderable(const GVZRenderable* renderable) const noexcept
    {
        return [this, renderable](std::uint32_t place) noexcept { return m_groups[place].renderable == renderable; };
    }

    std::vector<std::unique_ptr<GVZInstance>> m_instances;
    /// In the order in which the renderables first came. A content of many objects files hundreds of thousands of
    /// instances here, one a renderable: a flat table of places in one vector takes no allocation of its own for each,
    /// and grows without visiting every entry.
    std::vector<Group> m_groups;
    HashSlots m_slots;
};

} // namespace GVZToolkit
