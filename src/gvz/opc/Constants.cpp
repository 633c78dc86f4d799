#include "gvz/opc/Constants.h"

#include "gvz/package/Addresses.h"

namespace GVZToolkit {

GVZString GVZX::tRelationshipType::uri() const
{
    return schemaAddress(u"/gvzx/2007/relationships/") + word;
}

} // namespace GVZToolkit
