#pragma once

#include "evarncore/Internal.h"
#include "evarncore/ZrBaseSection.h"

#include <mutex>

namespace GVZToolkit {
class GVZPropertyContainer;
}

/// The way to the properties of a sheet's toolkit section, to which a drawing adds on the loader's thread while the
/// host reads them. Any thread may use it.
class SheetProperties
{
public:
    /// Borrows the section. Until that is bound it has no properties, and snapshot() and add() throw.
    explicit SheetProperties(GVZAppSection& section) noexcept : m_section(section) {}

    /// Whether there is a property of that name in the category "hidden".
    bool hasHidden(const GVZString& name) const;
    bool hasInAnyCategory(const GVZString& name) const;
    /// Walks copies that it owns, so it depends on nothing that happens to the section afterwards.
    std::unique_ptr<ZrBaseSection::PropertyIterator> snapshot() const;

    /// Replaces a property of the same category and name.
    void add(std::unique_ptr<GVZProperty> property);

private:
    GVZPropertyContainer& container() const;

    GVZAppSection& m_section;
    mutable std::mutex m_lock;
};
