#pragma once

#include "gvzapp/Message.h"

namespace GVZApplicationFramework {
class GVZAppSection;
}

/// From detach(), on the section's own dispatcher; a refusal makes it fail. The host passes the message through the
/// relay of the section's kind, which makes one of the forms below.
struct ZrSectionUnavailableMessage : GVZApplicationFramework::GVZAppMessage
{
    GVZ_APP_MESSAGE(ZrSectionUnavailableMessage);
    using Response = GVZApplicationFramework::GVZAppResponse<ZrSectionUnavailableMessage>;

    explicit ZrSectionUnavailableMessage(GVZApplicationFramework::GVZAppSection* leaving) noexcept : section(leaving) {}

    GVZApplicationFramework::GVZAppSection* section;
};

GVZ_APP_DERIVED_MESSAGE(ZrEVarnSectionUnavailableMessage, ZrSectionUnavailableMessage);
GVZ_APP_DERIVED_MESSAGE(ZrEVarnGlobalSectionUnavailableMessage, ZrSectionUnavailableMessage);
