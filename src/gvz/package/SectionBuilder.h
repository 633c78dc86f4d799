#pragma once

#include "gvz/package/Section.h"

namespace GVZToolkit {

/// Turns a manifest's "Section" element into a section of the class that its type calls for.
class GVZSectionBuilder
{
public:
    virtual ~GVZSectionBuilder() = default;

    /// Registers a factory under its type, and returns the one that it replaces there, if any.
    std::unique_ptr<GVZSection::Factory> addFactory(std::unique_ptr<GVZSection::Factory> factory);

    /// A type without a factory gives a plain GVZSection.
    std::unique_ptr<GVZSection> buildSection(const char** list, GVZPackageReader* packageReader) const;

private:
    GVZStringKeySkipList<std::unique_ptr<GVZSection::Factory>> m_factories;
};

} // namespace GVZToolkit
