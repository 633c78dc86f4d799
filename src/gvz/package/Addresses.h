#pragma once

#include "gvz/Toolkit.h"

#include <string_view>

// The maker's web addresses, which are settings of the build.
namespace GVZToolkit {

/// The page that section interfaces link to (EVARN_VIEWER_PAGE).
GVZString viewerPageAddress();

/// A schema or relationship type: EVARN_SCHEMA_BASE followed by `path`, which starts with a slash.
GVZString schemaAddress(std::u16string_view path);

} // namespace GVZToolkit
