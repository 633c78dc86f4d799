#pragma once

#include "gvz/package/Instance.h"
#include "gvzcore/InlineFirstVector.h"

#include <memory>
#include <span>
#include <unordered_map>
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
    std::vector<std::unique_ptr<GVZInstance>> m_instances;
    /// Most renderables have one instance, which the index then holds inline.
    std::unordered_map<const GVZRenderable*, GVZInlineFirstVector<GVZInstance*>> m_byRenderable;
};

} // namespace GVZToolkit
