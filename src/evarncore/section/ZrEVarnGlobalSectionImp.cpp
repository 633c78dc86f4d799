/*
 * Implements the global section that the host creates through create(). When its own ready message
 * arrives, it announces the bookmarks of its toolkit section, if there are any. It also hands out
 * the toolkit section's properties, and attaching, detaching and binding come from ZrSectionImpl.
 */
#include "evarncore/ZrEVarnGlobalSection.h"
#include "evarncore/messages/SectionMessages.h"
#include "evarncore/messages/UnavailableMessages.h"
#include "evarncore/section/ZrSectionImpl.h"
#include "gvz/package/GlobalSection.h"

namespace {

class ZrEVarnGlobalSectionImp final : public ZrSectionImpl<ZrEVarnGlobalSection>,
                                      public ZrEVarnGlobalSectionUnavailableMessage::Handler
{
public:
    HRESULT getProperties(PropertyIterator** properties) override
    {
        return answer(properties, [&] {
            const GVZSection* section = getToolkitSection();
            if (!section)
                throw ComError(E_FAIL);
            // release() gives up ownership, so the iterator passes to the caller through
            // `properties`.
            return section->getProperties().release();
        });
    }

    using GVZAppEVarnGlobalSection::handle;

    ResponsePtr handle(GVZAppEVarnGlobalSectionReadyMessage& message) override
    {
        // Every global section hears each one's message, so the others' are passed over first.
        if (message.section != this)
            return nullptr;
        // The cast also gives null for a section that is not bound yet, so one check covers both
        // cases.
        const auto* section = dynamic_cast<const GVZGlobalSection*>(getToolkitSection());
        if (section && section->bookmark())
            dispatch(BookmarksFoundMessage(section->bookmark()));
        return nullptr;
    }

    // Handled only so that the relay finds a handler; null gives no response and so does not
    // object.
    ResponsePtr handle(ZrEVarnGlobalSectionUnavailableMessage& /*message*/) override { return nullptr; }
};

} // namespace

ZrEVarnGlobalSection* ZrEVarnGlobalSection::create() noexcept
{
    try {
        // The caller owns the result. Exceptions end here as null, since create() is noexcept.
        return std::make_unique<ZrEVarnGlobalSectionImp>().release();
    } catch (...) {
        return nullptr;
    }
}
