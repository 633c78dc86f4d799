#pragma once

#include "gvz/Toolkit.h"
#include "gvzapp/Message.h"
#include "platform/com/Result.h"

#include <type_traits>

// For the component's own sources and private headers; no header that a host includes leads here.

namespace ObjectFramework {}

using namespace GVZCore;
using namespace GVZToolkit;
using namespace GVZApplicationFramework;
using namespace ObjectFramework;

/// The body of an operation that the host calls: resultOf(), which here also knows the toolkits' way of running out of
/// memory.
template <class Action>
HRESULT guarded(Action&& action) noexcept
{
    return resultOf([&]() -> HRESULT {
        try {
            return action();
        } catch (const GVZMemoryException&) {
            return E_OUTOFMEMORY;
        }
    });
}

/// The same for an operation that answers every exception with E_FAIL.
template <class Action>
HRESULT failOnException(Action&& action) noexcept
{
    try {
        return action();
    } catch (...) {
        return E_FAIL;
    }
}

/// Empties the out value of a getter that hands the host something to release or free, before any of the getter's work:
/// a call that gives no answer then leaves null there, and never what the host's variable held before. Null is let
/// through, for the getter to refuse in its own way.
template <class T>
T** emptied(T** out) noexcept
{
    if (out)
        *out = nullptr;
    return out;
}

/// The body of a getter that the host calls: stores what `produce` gives, or answers E_INVALIDARG for a null `out`.
/// A pointer is emptied() first.
template <class T, class Produce>
HRESULT answer(T* out, Produce&& produce) noexcept
{
    if (!out)
        return E_INVALIDARG;
    if constexpr (std::is_pointer_v<T>)
        emptied(out);
    return guarded([&] {
        *out = produce();
        return S_OK;
    });
}
