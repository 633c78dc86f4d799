#pragma once

#include "gvz/package/XML.h"

namespace GVZToolkit {

/// A manifest's "Dependency" element, of which nothing is kept.
class GVZDependency : public GVZXMLBuildable
{
public:
    void parseAttributeList(const char** /*list*/) override {}
};

} // namespace GVZToolkit
