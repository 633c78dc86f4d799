#pragma once

#include "gvz/Toolkit.h"
#include "gvzcore/io/Stream.h"

namespace GVZToolkit {

/// The container that the parts of a package are read from.
class OPCPhysicalLayerReader
{
public:
    virtual ~OPCPhysicalLayerReader() = default;

    virtual void open() = 0;
    /// Null when there is no such entry.
    virtual std::unique_ptr<GVZInputStream> read(const GVZString& name) = 0;
    virtual void close() = 0;
};

/// The container that the parts of a package are written to.
class OPCPhysicalLayerWriter
{
public:
    virtual ~OPCPhysicalLayerWriter() = default;

    /// The stream lives only for the call.
    virtual void write(const GVZString& name, GVZInputStream& stream) = 0;
};

} // namespace GVZToolkit
