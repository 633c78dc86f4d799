#pragma once

#include "gvzcore/Memory.h"

#include <memory>
#include <utility>

namespace GVZToolkit {

/// Fields that most objects of a class leave at their defaults, kept apart so that those objects carry one pointer for
/// all of them. It owns them; room for them is made when one of them is first given another value, and lasts.
template <class Fields>
class GVZRareFields
{
public:
    const Fields& get() const noexcept
    {
        static const Fields defaults;
        return m_fields ? *m_fields : defaults;
    }

    /// Makes room for the fields if they have none yet. A caller that only reads, or changes nothing where the
    /// defaults stand, uses get() first, and so allocates nothing.
    Fields& edit()
    {
        if (!m_fields)
            m_fields = GVZCore::allocate<Fields>(u"Failed to allocate fields");
        return *m_fields;
    }

    template <class Value>
    void set(Value Fields::* field, Value value)
    {
        if (!m_fields && value == get().*field)
            return;
        edit().*field = std::move(value);
    }

private:
    std::unique_ptr<Fields> m_fields;
};

} // namespace GVZToolkit
