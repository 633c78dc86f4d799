#pragma once

#include "gvzapp/GlobalSection.h"
#include "gvzapp/TypedSection.h"

namespace GVZApplicationFramework {

struct tEVarnGlobalKind
{
    using ResourceFound = GVZAppEVarnGlobalResourceFoundMessage;
    using ResourceReady = GVZAppEVarnGlobalResourceReadyMessage;
    using ResourceAvailable = GVZAppEVarnGlobalResourceAvailableMessage;
    using SectionReady = GVZAppEVarnGlobalSectionReadyMessage;
    using DescriptorAvailable = GVZAppEVarnGlobalSectionDescriptorAvailableMessage;

    static constexpr std::string_view kDescriptorOpenings[] = {R"(<eVarn:Global xmlns:eVarn="GVZ-eVarn:)",
                                                               R"(<eCommon:Global xmlns:eCommon="GVZ-eCommon:)"};
};

/// The application section of what the sheets of a package share.
class GVZAppEVarnGlobalSection : public GVZAppTypedSection<GVZAppGlobalSection, tEVarnGlobalKind>
{
public:
    /// Its section type is that of the sheets, as that of their own relay is.
    class MessageRelay : public GVZAppTypedRelay<tEVarnGlobalKind>
    {
    public:
        MessageRelay();
        /// Skips the handler interfaces that the section lacks.
        void registerMessageHandlers(GVZAppSection& section) override;

    protected:
        /// What registerMessageHandlers() registers, in that order.
        static SectionHandlers handlersOf(GVZAppSection& section);
    };

    GVZAppEVarnGlobalSection();

    /// Throws GVZTypeMismatchException for anything but the global section of sheets.
    void bind(GVZToolkit::GVZSection* section) override;

private:
    bool readOfferedDescriptor(const GVZAppResourceAvailableMessage& message,
                               GVZToolkit::GVZSectionDescriptorReader* filter) override;
};

} // namespace GVZApplicationFramework
