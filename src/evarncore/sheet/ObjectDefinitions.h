#pragma once

#include "evarncore/InstanceTreeData.h"

namespace GVZToolkit {
class GVZSection;
}

/// Reads the resources of `role` into one object definition: first those of `sheet`, each as belonging to the graphics
/// resource that is its parent, then those of `global`, which may be null. A resource of the sheet whose parent is not
/// among its resources is left out. The result has no definition and no filter when nothing was read. What reading
/// throws passes.
InstanceTreeData readObjectDefinitions(GVZToolkit::GVZSection& sheet, GVZToolkit::GVZSection* global,
                                       const GVZCore::GVZString& role);
