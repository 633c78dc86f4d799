/*
 * Copies each property it is given and indexes the copy by category and name.
 */
#include "objectframework/PropertiesCollector.h"

namespace ObjectFramework {

void ObservableUtility::PropertiesCollector::add(GVZToolkit::GVZProperty* property)
{
    if (!property)
        return;
    m_properties.emplace_back(*property);
    // try_emplace leaves an existing entry alone: after A, B, A the index holds A at 0 and B at 1.
    m_index[property->category()].try_emplace(property->name(), m_properties.size() - 1);
}

} // namespace ObjectFramework
