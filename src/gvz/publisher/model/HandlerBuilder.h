#pragma once

#include "gvz/Toolkit.h"
#include "platform/k3d/Records.h"

#include <memory>
#include <source_location>

// A handler builder hands out the empty handlers in which the records of a 3D scene are described. It overrides the
// getters of the kinds that it supports; the others throw GVZNotImplementedException.
namespace GVZToolkit {

using tOpcodeHandlerPointer = std::unique_ptr<BBaseOpcodeHandler>;

/// Refuses in the name of the getter that calls it.
[[noreturn]] inline void refuseHandler(const std::source_location& getter = std::source_location::current())
{
    throw GVZNotImplementedException(u"Handler not available in this builder", getter);
}

} // namespace GVZToolkit
