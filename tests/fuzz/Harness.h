#pragma once

#include "gvzcore/Exception.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace GVZCore {
class GVZXMLCallback;
class GVZXMLSerializableBase;
} // namespace GVZCore

/// libFuzzer's own mutation, in place. Returns the new size.
extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t capacity);

// What the fuzz targets share.
namespace Fuzz {

/// Each target defines it. An exception that leaves it is a finding, and so is a COM object or a property that outlives
/// the call.
void run(std::string_view input);

/// Ends the process with a finding, unless the condition holds.
void require(bool condition, std::string_view expectation);

/// Whether the action ends without refusing its input. Only a GVZException is a refusal.
template <class Action>
bool succeeds(Action&& action)
{
    try {
        action();
        return true;
    } catch (const GVZCore::GVZException&) {
        return false;
    }
}

/// Whether the reader takes the whole document.
bool parses(std::string_view document, GVZCore::GVZXMLCallback& reader);

/// What `element` writes with these flags; empty when it refuses. Text that is not well-formed XML is a finding.
std::string written(GVZCore::GVZXMLSerializableBase& element, std::uint32_t flags);

} // namespace Fuzz
