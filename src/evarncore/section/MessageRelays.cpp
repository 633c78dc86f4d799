/*
 * Connects the message handlers of sheets and global sections to their document, and passes the
 * general unavailable message on as the one for the section's kind. Each relay has its base class
 * register the usual handlers and adds the one for that unavailable message. Unregistering does
 * not go through the base class: it walks the list from handlersOf() and then takes out the added
 * handler.
 */
#include "evarncore/Internal.h"
#include "evarncore/ZrEVarnGlobalSection.h"
#include "evarncore/ZrEVarnSection.h"
#include "evarncore/messages/UnavailableMessages.h"
#include "gvzapp/Document.h"

#include <functional>

namespace {

/// Null when the section does not handle the message.
template <class Message>
GVZAppMessage::Handler* handlerFor(GVZAppSection& section)
{
    // The cast is checked at run time, since the relay knows the section only by its base class.
    return dynamic_cast<typename Message::Handler*>(&section);
}

void registerWithDocument(GVZAppSection& section, GVZAppMessage::Handler* handler)
{
    // A missing document or handler is passed over, so callers may hand on the result of
    // handlerFor() unchecked.
    if (section.getDocument() && handler)
        section.getDocument()->registerMessageHandler(handler);
}

void unregisterFromDocument(GVZAppSection& section, GVZAppMessage::Handler* handler)
{
    if (section.getDocument() && handler)
        section.getDocument()->unregisterMessageHandler(handler);
}

/// Registers `handler` with the section's document, if both are there, and then the rest, which `registerRest` does
/// all or none; a failure there takes `handler` out again. The order among the handlers of different messages does not
/// matter, so it may go first.
void registerAlong(GVZAppSection& section, GVZAppMessage::Handler* handler, const std::function<void()>& registerRest)
{
    registerWithDocument(section, handler);
    try {
        registerRest();
    } catch (...) {
        // Without this the document would keep one handler of a section whose registration failed
        // as a whole. The exception then goes on to the caller.
        unregisterFromDocument(section, handler);
        throw;
    }
}

/// Unregisters a sheet's `handlers`, which it must all have, but for `unregistered`.
void unregisterSheet(GVZAppSection& section, const auto& handlers, const GVZAppMessage::Handler* unregistered,
                     const std::source_location& where = std::source_location::current())
{
    if (!section.getDocument())
        return;
    for (const auto& expected : handlers) {
        // The handler in `unregistered` is one that was taken out earlier, so it is neither asked
        // for nor unregistered again. With null, the whole list is gone through.
        if (!unregistered || expected.handler != unregistered)
            unregisterFromDocument(section, expected.required(where));
    }
    // This handler was registered apart from the base class's, by registerAlong(), so it is taken
    // out apart from the list too.
    unregisterFromDocument(section, handlerFor<ZrEVarnSectionUnavailableMessage>(section));
}

} // namespace

ZrEVarnSection::MessageRelay::MessageRelay() = default;
ZrEVarnSection::MessageRelay::~MessageRelay() = default;

void ZrEVarnSection::MessageRelay::registerMessageHandlers(GVZAppSection& section)
{
    registerAlong(section, handlerFor<ZrEVarnSectionUnavailableMessage>(section),
                  [&] { GVZAppEVarnSection::MessageRelay::registerMessageHandlers(section); });
}

void ZrEVarnSection::MessageRelay::relay(GVZAppMessageDispatcher& dispatcher, ZrSectionUnavailableMessage& message,
                                         ResponsePtr* response)
{
    // The new message wraps the general one, and the caller's `response` is passed along, so an
    // answer from the handlers of the specific message reaches whoever sent the general one.
    dispatcher.dispatch(ZrEVarnSectionUnavailableMessage(message), response);
}

void ZrEVarnSection::MessageRelay::unregisterMessageHandlers(GVZAppSection& section)
{
    // Null because this relay leaves every handler registered until now.
    unregisterSheet(section, handlersOf(section), nullptr);
}

ZrEVarnSection::TempDocMessageRelay::TempDocMessageRelay() = default;
ZrEVarnSection::TempDocMessageRelay::~TempDocMessageRelay() = default;

void ZrEVarnSection::TempDocMessageRelay::registerMessageHandlers(GVZAppSection& section)
{
    // Registers everything as for an ordinary sheet and then takes the ready handler out again, so
    // a sheet in such a document does not act on ready messages. The order matters: taken out
    // first, the handler would be put back by the registration.
    ZrEVarnSection::MessageRelay::registerMessageHandlers(section);
    unregisterFromDocument(section, handlerFor<GVZAppEVarnSectionReadyMessage>(section));
}

void ZrEVarnSection::TempDocMessageRelay::unregisterMessageHandlers(GVZAppSection& section)
{
    // Names the ready handler as already gone, to match what registerMessageHandlers() did. The
    // two must be changed together.
    unregisterSheet(section, handlersOf(section), handlerFor<GVZAppEVarnSectionReadyMessage>(section));
}

ZrEVarnGlobalSection::MessageRelay::MessageRelay() = default;
ZrEVarnGlobalSection::MessageRelay::~MessageRelay() = default;

void ZrEVarnGlobalSection::MessageRelay::registerMessageHandlers(GVZAppSection& section)
{
    registerAlong(section, handlerFor<ZrEVarnGlobalSectionUnavailableMessage>(section),
                  [&] { GVZAppEVarnGlobalSection::MessageRelay::registerMessageHandlers(section); });
}

void ZrEVarnGlobalSection::MessageRelay::relay(GVZAppMessageDispatcher& dispatcher,
                                               ZrSectionUnavailableMessage& message, ResponsePtr* response)
{
    dispatcher.dispatch(ZrEVarnGlobalSectionUnavailableMessage(message), response);
}

void ZrEVarnGlobalSection::MessageRelay::unregisterMessageHandlers(GVZAppSection& section)
{
    // Unlike for a sheet, a handler in the list may be missing here: it is used as it is, and null
    // is passed over.
    for (const tSectionHandler& expected : handlersOf(section))
        unregisterFromDocument(section, expected.handler);
    unregisterFromDocument(section, handlerFor<ZrEVarnGlobalSectionUnavailableMessage>(section));
}
