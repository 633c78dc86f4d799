#include "gvzapp/GlobalSection.h"

#include "gvz/package/GlobalSection.h"

namespace GVZApplicationFramework {

GVZAppGlobalSection::GVZAppGlobalSection(GVZString type, GVZString associatedSectionType)
    : GVZAppSection(std::move(type)), m_associatedSectionType(std::move(associatedSectionType))
{}

void GVZAppGlobalSection::bind(GVZToolkit::GVZSection* section)
{
    if (!dynamic_cast<GVZToolkit::GVZGlobalSection*>(section))
        throw GVZTypeMismatchException(u"Section provided is not a global section");
    GVZAppSection::bind(section);
}

void GVZAppGlobalSection::associateGlobalSection(GVZAppGlobalSection*)
{
    throw GVZUnexpectedException(u"Cannot associate global sections which each other");
}

} // namespace GVZApplicationFramework
