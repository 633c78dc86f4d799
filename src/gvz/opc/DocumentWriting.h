#pragma once

#include "gvz/Toolkit.h"
#include "gvzcore/xml/XMLSerializer.h"

#include <functional>

// What the writers of the OPC documents share.
namespace GVZToolkit {

using DocumentWriter = std::function<void(GVZXMLSerializer&)>;

/// The XML declaration and the root's start tag, which stays open. An empty `xmlns` is not written.
void startDocument(GVZXMLSerializer& serializer, const GVZString& root, const GVZString& xmlns);

/// Runs `write` on a serializer of its own, and flushes. A failed allocation is reported in the caller's name.
void writeDocument(GVZOutputStream& stream, const DocumentWriter& write,
                   const std::source_location& where = std::source_location::current());

/// The same into a stream that owns the bytes.
std::unique_ptr<GVZInputStream> documentInMemory(const DocumentWriter& write,
                                                 const std::source_location& where = std::source_location::current());

} // namespace GVZToolkit
