#pragma once

#include "gvzcore/ansi/String.h"

#include <vector>

namespace Host {
class Viewer;
}

namespace SheetHost {

class Output;

/// Loads the viewer's sheets one after the other, and prints all that the package holds. Each loaded sheet is handed
/// the URI `parameters`, if there are any. An interrupt aborts the running load and ends the listing.
void listPackage(Host::Viewer& viewer, const std::vector<GVZCore::GVZString>& parameters, Output& output);

} // namespace SheetHost
