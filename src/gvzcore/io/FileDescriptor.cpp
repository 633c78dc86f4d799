/*
 * Provides throwing defaults for the transfers, so a kind of descriptor overrides just those it
 * supports, while opening, closing and size have no default here.
 */
#include "gvzcore/io/FileDescriptor.h"

#include "gvzcore/Exception.h"

namespace GVZCore {

std::size_t GVZFileDescriptor::read(void*, std::size_t)
{
    throw GVZNotImplementedException(u"Read operation not implemented for this descriptor");
}

std::int32_t GVZFileDescriptor::seek(SeekOrigin, std::int32_t)
{
    throw GVZNotImplementedException(u"Seek operation not implemented for this descriptor");
}

std::size_t GVZFileDescriptor::write(const void*, std::size_t)
{
    throw GVZNotImplementedException(u"Write operation not implemented for this descriptor");
}

// A descriptor with nothing to flush still needs an empty override, because
// GVZFileOutputStream::flush() forwards here.
void GVZFileDescriptor::flush()
{
    throw GVZNotImplementedException(u"Flush operation not implemented for this descriptor");
}

} // namespace GVZCore
