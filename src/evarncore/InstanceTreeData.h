#pragma once

#include "gvz/package/ObjectDefinition.h"
#include "gvzcore/ansi/String.h"
#include "objectframework/ObjectDefinitionFilter.h"

#include <memory>

/// What an instance tree was built from. It belongs to its section, and changes when the tree is released or rebuilt.
struct InstanceTreeData
{
    std::unique_ptr<GVZToolkit::GVZObjectDefinition> objectDefinition;
    /// The filter through which the definition was read.
    std::unique_ptr<ObjectFramework::ObservableFactory::ObjectDefinitionFilter> filter;
    /// The role of the resources that hold the definition.
    GVZCore::GVZString role;
};
