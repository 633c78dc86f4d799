/*
 * Carries out the steps by which a section enters, leaves or moves within a document. Entering and
 * leaving are announced by a message that the section sends out and that can be refused, which the
 * caller sees as E_ABORT. Moving sends no message here: it sets the plot order and puts the
 * section back in at the matching place.
 */
#include "evarncore/section/Attachment.h"

#include "evarncore/messages/UnavailableMessages.h"
#include "gvz/package/Section.h"
#include "gvzapp/Document.h"
#include "gvzapp/Section.h"
#include "pageobjects/Document.h"

namespace Attachment {
namespace {

/// Plot orders that lie closer than this count as equal.
constexpr double kPlotOrderTolerance = 1e-06;

HRESULT askLeave(GVZAppSection& section, GVZAppMessage&& message)
{
    return refuses(section.ask(message)) ? E_ABORT : S_OK;
}

// Goes through the sections in document order and returns the first whose plot order is equal or
// higher. For an order of 2, a section at 1.9999995 counts as equal, so the moved one goes before
// it. Sections without a toolkit section have no order to compare and are passed over.
GVZAppSection* firstNotBelow(GVZAppDocument& document, const GVZAppSection& moved, double plotOrder)
{
    for (GVZAppSection* other : document.sections()) {
        const GVZSection* toolkitSection = other->getToolkitSection();
        if (other != &moved && toolkitSection && toolkitSection->plotOrder() - plotOrder >= -kPlotOrderTolerance)
            return other;
    }
    return nullptr;
}

} // namespace

void prepareForBinding(GVZSection* section)
{
    if (!section)
        return;
    GVZSection::tBehavior behavior = section->behavior();
    behavior.bOption = false;
    section->applyBehavior(behavior);
}

HRESULT attach(GVZAppSection& section, GVZAppDocument* document) noexcept
{
    return failOnException([&] {
        // The document must be set before the message goes out, and setting it is skipped when the
        // section already belongs there.
        if (section.getDocument() != document)
            section.associateDocument(document, nullptr);
        if (auto* viewerDocument = dynamic_cast<ZrDocument*>(section.getDocument()))
            viewerDocument->onSectionAttached(&section);
        return askLeave(section, GVZAppSectionReadyMessage(&section));
    });
}

HRESULT detach(GVZAppSection& section) noexcept
{
    // A section without a document has nobody to ask, and counts as detached.
    return failOnException(
        [&] { return section.getDocument() ? askLeave(section, ZrSectionUnavailableMessage(&section)) : S_OK; });
}

HRESULT reorder(GVZAppSection& section, double plotOrder) noexcept
{
    return guarded([&] {
        GVZAppDocument* document = section.getDocument();
        GVZSection* toolkitSection = section.getToolkitSection();
        if (!document || !toolkitSection)
            return E_FAIL;

        toolkitSection->setPlotOrder(plotOrder);
        // Looked up before the section is taken out. The search skips the section itself, so the
        // reference is still in the document afterwards.
        GVZAppSection* reference = firstNotBelow(*document, section, plotOrder);
        document->removeSection(&section);
        // A null reference means that every section compared lies below, so the section is added
        // after instead of before.
        document->addSection(&section, reference, /*after=*/reference == nullptr);
        return S_OK;
    });
}

} // namespace Attachment
