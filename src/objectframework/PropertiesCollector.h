#pragma once

#include "gvz/package/Property.h"
#include "objectframework/ObservableUtility.h"

#include <deque>
#include <map>

namespace ObjectFramework {

/// Keeps a copy of each property, repeats included.
class ObservableUtility::PropertiesCollector : public ObservablePropertiesProvider
{
public:
    /// From category to name to the position of the first such property.
    using Index = std::map<GVZString, std::map<GVZString, std::size_t>>;

    void add(GVZToolkit::GVZProperty* property) override;

    /// In the order of their arrival.
    const std::deque<GVZToolkit::GVZProperty>& getProperties() const noexcept { return m_properties; }
    const Index& getIndex() const noexcept { return m_index; }

private:
    std::deque<GVZToolkit::GVZProperty> m_properties; // a vector would copy each one again as it grows
    Index m_index;
};

} // namespace ObjectFramework
