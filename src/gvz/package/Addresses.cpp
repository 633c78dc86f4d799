/*
 * Turns the addresses that the build sets as macros into strings.
 */
#include "gvz/package/Addresses.h"

namespace GVZToolkit {

GVZString viewerPageAddress()
{
    return EVARN_VIEWER_PAGE;
}

GVZString schemaAddress(std::u16string_view path)
{
    return GVZString(EVARN_SCHEMA_BASE) + path;
}

} // namespace GVZToolkit
