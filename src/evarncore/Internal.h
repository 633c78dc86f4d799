#pragma once

#include "gvz/Toolkit.h"
#include "gvzapp/Message.h"
#include "platform/com/Result.h"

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

/// The body of a getter that the host calls: stores what `produce` gives, or answers E_INVALIDARG for a null `out`.
template <class T, class Produce>
HRESULT answer(T* out, Produce&& produce) noexcept
{
    if (!out)
        return E_INVALIDARG;
    return guarded([&] {
        *out = produce();
        return S_OK;
    });
}
