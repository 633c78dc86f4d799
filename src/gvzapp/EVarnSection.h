#pragma once

#include "gvzapp/TypedSection.h"

namespace GVZApplicationFramework {

struct tEVarnKind
{
    using ResourceFound = GVZAppEVarnResourceFoundMessage;
    using ResourceReady = GVZAppEVarnResourceReadyMessage;
    using ResourceAvailable = GVZAppEVarnResourceAvailableMessage;
    using SectionReady = GVZAppEVarnSectionReadyMessage;
    using DescriptorAvailable = GVZAppEVarnSectionDescriptorAvailableMessage;

    static constexpr std::string_view kDescriptorOpenings[] = {R"(<eVarn:Page xmlns:eVarn="GVZ-eVarn:)"};
};

/// The application section of a two-dimensional sheet.
class GVZAppEVarnSection : public GVZAppTypedSection<GVZAppSection, tEVarnKind>
{
public:
    class MessageRelay : public GVZAppTypedRelay<tEVarnKind>
    {
    public:
        MessageRelay();
        void registerMessageHandlers(GVZAppSection& section) override;

    protected:
        /// What registerMessageHandlers() registers, in that order.
        static SectionHandlers handlersOf(GVZAppSection& section);
    };

    GVZAppEVarnSection();

    /// Throws GVZTypeMismatchException for anything but a sheet.
    void bind(GVZToolkit::GVZSection* section) override;
    /// Throws GVZTypeMismatchException for anything but a GVZAppEVarnGlobalSection.
    void associateGlobalSection(GVZAppGlobalSection* globalSection) override;

private:
    bool readOfferedDescriptor(const GVZAppResourceAvailableMessage& message,
                               GVZToolkit::GVZSectionDescriptorReader* filter) override;
};

} // namespace GVZApplicationFramework
