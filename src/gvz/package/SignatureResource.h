#pragma once

#include "gvz/package/Resource.h"

namespace GVZToolkit {

/// The resource of a package signature. It has no entry in the manifest.
class GVZSignatureResource : public GVZResource
{
public:
    using GVZResource::GVZResource;

    void serializeXML(GVZXMLSerializer& serializer, std::uint32_t flags) override;
};

} // namespace GVZToolkit
