#pragma once

#include "gvz/package/Instance.h"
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
    /// Most renderables have one instance, which the group then holds inline.
    struct Group
    {
        const GVZRenderable* renderable;
        GVZCore::GVZInlineFirstVector<GVZInstance*> instances;
    };

    struct Slot
    {
        std::uint32_t hash = 0;
        std::uint32_t group = kNoGroup;
    };

    static constexpr std::uint32_t kNoGroup = UINT32_MAX;

    /// The place in m_groups of the renderable's group, or kNoGroup.
    std::uint32_t groupPlace(const GVZRenderable* renderable) const noexcept;
    /// Adds an empty group for a renderable that has none.
    Group& groupOf(const GVZRenderable* renderable);
    /// The slot that has the renderable, or the free one that would take it.
    std::size_t slotOf(const GVZRenderable* renderable, std::uint32_t hash) const noexcept;
    void grow();

    std::vector<std::unique_ptr<GVZInstance>> m_instances;
    // A content of many objects files hundreds of thousands of instances here, one a renderable: a flat table of
    // places in one vector takes no allocation of its own for each, and grows without visiting every entry's node.
    std::vector<Group> m_groups;
    std::vector<Slot> m_slots; // a power of two, at most half full
};

} // namespace GVZToolkit
