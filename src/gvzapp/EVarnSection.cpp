#include "gvzapp/EVarnSection.h"

#include "gvz/package/EVarnSection.h"
#include "gvzapp/EVarnGlobalSection.h"

namespace GVZApplicationFramework {

using namespace GVZToolkit;

GVZAppEVarnSection::GVZAppEVarnSection() : GVZAppTypedSection(SectionType::kEVarn) {}

void GVZAppEVarnSection::bind(GVZSection* section)
{
    if (!dynamic_cast<GVZEVarnSection*>(section))
        throw GVZTypeMismatchException(u"Section provided is not an EVarn section");
    GVZAppSection::bind(section);
}

void GVZAppEVarnSection::associateGlobalSection(GVZAppGlobalSection* globalSection)
{
    if (!dynamic_cast<GVZAppEVarnGlobalSection*>(globalSection))
        throw GVZTypeMismatchException(u"Section provided is not a global EVarn section");
    GVZAppSection::associateGlobalSection(globalSection);
}

bool GVZAppEVarnSection::readOfferedDescriptor(const GVZAppResourceAvailableMessage& message,
                                               GVZSectionDescriptorReader* filter)
{
    auto& section = static_cast<GVZEVarnSection&>(*message.section);
    section.setFilter(dynamic_cast<GVZEVarnSectionDescriptorReader*>(filter));

    bool read = false;
    readTolerantly([&] { read = readFromBestSource(section, message); },
                   [&] { read = readFromProvider(section, message); });
    return read;
}

GVZAppEVarnSection::MessageRelay::MessageRelay() : GVZAppTypedRelay(SectionType::kEVarn) {}

auto GVZAppEVarnSection::MessageRelay::handlersOf(GVZAppSection& section) -> SectionHandlers
{
    return sectionHandlers<tEVarnKind>(section,
                                       {u"Section provided is not an EVarnResourceFound message handler",
                                        u"Section provided is not an EVarnResourceReady message handler",
                                        u"Section provided is not an EVarnResourceAvailable message handler",
                                        u"Section provided is not an EVarnSectionReady message handler",
                                        u"Section provided is not an EVarnSectionDescriptorAvailable message handler"});
}

void GVZAppEVarnSection::MessageRelay::registerMessageHandlers(GVZAppSection& section)
{
    registerAll(section, handlersOf(section));
}

} // namespace GVZApplicationFramework
