#pragma once

#include "platform/com/Bstr.h"

#include <mutex>
#include <string>
#include <utility>

namespace Host {

/// The fields of a page object that is used from several threads.
template <class Fields>
class Guarded
{
public:
    /// Runs `action` on the fields under their lock, as the body of a COM operation.
    template <class Action>
    HRESULT with(Action&& action)
    {
        const std::scoped_lock lock(m_mutex);
        return resultOf([&] { return std::forward<Action>(action)(m_fields); });
    }

    template <class T>
    HRESULT get(T Fields::* field, T* out)
    {
        return with([&](const Fields& fields) { return returnValue(out, fields.*field); });
    }

    HRESULT get(std::u16string Fields::* field, BSTR* out)
    {
        return with([&](const Fields& fields) { return returnText(out, fields.*field); });
    }

    template <class T, class Value>
    HRESULT put(T Fields::* field, const Value& value)
    {
        return with([&](Fields& fields) {
            fields.*field = value;
            return S_OK;
        });
    }

private:
    std::mutex m_mutex;
    Fields m_fields;
};

} // namespace Host
