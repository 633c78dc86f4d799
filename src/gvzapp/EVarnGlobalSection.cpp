#include "gvzapp/EVarnGlobalSection.h"

#include "gvz/package/GlobalSection.h"

namespace GVZApplicationFramework {

using namespace GVZToolkit;

GVZAppEVarnGlobalSection::GVZAppEVarnGlobalSection()
    : GVZAppTypedSection(SectionType::kEVarnGlobal, SectionType::kEVarn)
{}

void GVZAppEVarnGlobalSection::bind(GVZSection* section)
{
    if (!dynamic_cast<GVZEVarnGlobalSection*>(section))
        throw GVZTypeMismatchException(u"Section provided is not a global EVarn section");
    GVZAppGlobalSection::bind(section);
}

bool GVZAppEVarnGlobalSection::readOfferedDescriptor(const GVZAppResourceAvailableMessage& message,
                                                     GVZSectionDescriptorReader* filter)
{
    auto& section = static_cast<GVZEVarnGlobalSection&>(*message.section);
    section.setFilter(dynamic_cast<GVZGlobalSectionDescriptorReader*>(filter));
    return readFromBestSource(section, message);
}

GVZAppEVarnGlobalSection::MessageRelay::MessageRelay() : GVZAppTypedRelay(SectionType::kEVarn) {}

auto GVZAppEVarnGlobalSection::MessageRelay::handlersOf(GVZAppSection& section) -> SectionHandlers
{
    return sectionHandlers<tEVarnGlobalKind>(section, {});
}

void GVZAppEVarnGlobalSection::MessageRelay::registerMessageHandlers(GVZAppSection& section)
{
    registerAll(section, handlersOf(section));
}

} // namespace GVZApplicationFramework
