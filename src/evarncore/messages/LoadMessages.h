#pragma once

#include "evarncore/messages/SectionMessages.h"
#include "gvzapp/Messages.h"
#include "platform/com/Result.h"

// The course of a load, in the order in which the loader's thread dispatches it on the sheet. A load that fails or is
// aborted goes from wherever it is to SectionLoadEndMessage.

class EVarnSectionLoaderPrivateData;

/// Also sent for a sheet that is loaded already, which is only drawn again.
struct SectionLoadBeginMessage : SectionTokenMessage
{
    GVZ_APP_MESSAGE(SectionLoadBeginMessage);
    SectionLoadBeginMessage(std::uint32_t sectionToken, EVarnSectionLoaderPrivateData* data) noexcept
        : SectionTokenMessage(sectionToken), privateData(data)
    {}

    /// Stays the loader's.
    EVarnSectionLoaderPrivateData* privateData;
};

/// Takes the place of ResourceLoadBeginMessage for a content presentation.
GVZ_APP_DERIVED_MESSAGE(ContentPresentationDataAvailableMessage, SectionTokenMessage);

/// A resource is about to be loaded.
struct ResourceLoadBeginMessage : SectionTokenMessage
{
    GVZ_APP_MESSAGE(ResourceLoadBeginMessage);
    /// The status kStop aborts the load, and setResourceFound(true) skips the resource.
    using Response =
        GVZApplicationFramework::GVZAppResponse<ResourceLoadBeginMessage,
                                                GVZApplicationFramework::GVZAppResourceAvailableMessage::Response>;

    ResourceLoadBeginMessage(GVZToolkit::GVZResource* next, std::uint32_t sectionToken) noexcept
        : SectionTokenMessage(sectionToken), resource(next)
    {}

    GVZToolkit::GVZResource* resource;
};

/// Sent only when the load has succeeded.
struct SectionLoadPrivateDataMessage : SectionTokenMessage
{
    GVZ_APP_MESSAGE(SectionLoadPrivateDataMessage);
    SectionLoadPrivateDataMessage(std::uint32_t sectionToken, HRESULT loadResult) noexcept
        : SectionTokenMessage(sectionToken), result(loadResult)
    {}

    HRESULT result;
};

/// The fields of the two messages that end every load.
struct LoadOutcomeMessage : SectionTokenMessage
{
    LoadOutcomeMessage(std::uint32_t sectionToken, EVarnSectionLoaderPrivateData* data, HRESULT loadResult) noexcept
        : SectionTokenMessage(sectionToken), privateData(data), result(loadResult)
    {}

    EVarnSectionLoaderPrivateData* privateData;
    /// E_ABORT for an aborted load. Success is not always S_OK.
    HRESULT result;
};

GVZ_APP_DERIVED_MESSAGE(SectionLoadEndMessage, LoadOutcomeMessage);
GVZ_APP_DERIVED_MESSAGE(SectionLoadCompleteMessage, LoadOutcomeMessage);
