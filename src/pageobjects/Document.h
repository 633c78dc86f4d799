#pragma once

#include "platform/com/Unknown.h"

#include <variant>

namespace GVZApplicationFramework {
class GVZAppSection;
}

/// The viewer's side of a document. Not a COM object: the host's GVZAppDocument may also derive from it, and a section
/// finds it by a dynamic cast.
struct ZrDocument : WithUnusedSlots<std::monostate, 17>
{
    /// Called at each attach, once the section has the document and before it says that it is ready.
    virtual void onSectionAttached(GVZApplicationFramework::GVZAppSection* section) = 0;

protected:
    ~ZrDocument() = default;
};
