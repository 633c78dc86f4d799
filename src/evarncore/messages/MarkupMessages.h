#pragma once

#include "gvzapp/Message.h"
#include "gvzcore/ansi/String.h"
#include "platform/com/Result.h"

// What a sheet tells the host about its markups, one message for each, on the host's thread.

namespace ObjectFramework {
class Observable;
}

class ZrEVarnSection;

/// The base of the markup messages.
struct ZrMessage : GVZApplicationFramework::GVZAppMessage
{
    explicit ZrMessage(ObjectFramework::Observable* markup) noexcept : observable(markup) {}

    /// Stays the markup tree's.
    ObjectFramework::Observable* observable;
};

/// The markup tree was built.
struct MarkupFoundMessage : ZrMessage
{
    GVZ_APP_MESSAGE(MarkupFoundMessage);

    struct Response : GVZApplicationFramework::GVZAppResponse<MarkupFoundMessage>
    {
        /// Becomes the result of the build; a failure ends the announcements.
        HRESULT result = S_OK;
    };

    MarkupFoundMessage(ObjectFramework::Observable* markup, ZrEVarnSection* sheet, bool markupFlag) noexcept
        : ZrMessage(markup), section(sheet), flag(markupFlag)
    {}

    ZrEVarnSection* section;
    bool flag;
};

/// The sheet was attached again after a detach, or its detach failed.
struct MarkupCreatedMessage : ZrMessage
{
    GVZ_APP_MESSAGE(MarkupCreatedMessage);
    MarkupCreatedMessage(ObjectFramework::Observable* markup, GVZCore::GVZString sectionName, bool markupFlag) noexcept
        : ZrMessage(markup), name(std::move(sectionName)), flag(markupFlag)
    {}

    /// The section's.
    GVZCore::GVZString name;
    bool flag;
};

/// The sheet is leaving its document.
struct MarkupDeletedMessage : ZrMessage
{
    GVZ_APP_MESSAGE(MarkupDeletedMessage);
    MarkupDeletedMessage(ObjectFramework::Observable* markup, GVZCore::GVZString sectionName) noexcept
        : ZrMessage(markup), name(std::move(sectionName))
    {}

    /// The section's.
    GVZCore::GVZString name;
};
