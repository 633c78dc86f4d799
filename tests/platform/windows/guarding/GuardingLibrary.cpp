// A library that guards a call as the component does, for a host that loads and unloads it.

#include "platform/windows/StructuredException.h"

namespace {

void returning(std::uint32_t /*code*/, EXCEPTION_POINTERS* /*pointers*/) {}

} // namespace

extern "C" [[gnu::visibility("default")]] void runGuarded(void (*call)())
{
    const ScopedSeTranslator guard(returning);
    call();
}
