#pragma once

#include "gvzapp/Section.h"

namespace GVZApplicationFramework {

/// The application section of what a package shares among its sections of one type.
class GVZAppGlobalSection : public GVZAppSection
{
public:
    GVZAppGlobalSection(GVZString type, GVZString associatedSectionType);

    /// Throws GVZTypeMismatchException for anything but a global section.
    void bind(GVZToolkit::GVZSection* section) override;
    /// Always throws GVZUnexpectedException.
    void associateGlobalSection(GVZAppGlobalSection* globalSection) override;
    /// The type of the sections that this one serves.
    virtual const GVZString& getAssociatedSectionType() const { return m_associatedSectionType; }

private:
    GVZString m_associatedSectionType;
};

} // namespace GVZApplicationFramework
