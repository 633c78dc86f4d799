#pragma once

#include "evarncore/Internal.h"

namespace GVZToolkit {
class GVZSection;
}

namespace GVZApplicationFramework {
class GVZAppDocument;
class GVZAppSection;
} // namespace GVZApplicationFramework

/// How a section of any kind enters a document, moves within it and leaves it; ZrBaseSection and ZrSection give the
/// contracts.
namespace Attachment {

/// Sets the behaviour that a viewed section has. Takes null.
void prepareForBinding(GVZSection* section);

HRESULT attach(GVZAppSection& section, GVZAppDocument* document) noexcept;
HRESULT detach(GVZAppSection& section) noexcept;
HRESULT reorder(GVZAppSection& section, double plotOrder) noexcept;

} // namespace Attachment
