#include "gvzapp/Document.h"
#include "gvzapp/Section.h"

namespace GVZApplicationFramework {

using MessageRelay = GVZAppSection::MessageRelay;

MessageRelay::~MessageRelay() = default;

GVZAppMessage::Handler* MessageRelay::tSectionHandler::required(const std::source_location& where) const
{
    if (!handler)
        throw GVZTypeMismatchException(complaint, where);
    return handler;
}

void MessageRelay::registerAll(GVZAppSection& section, const SectionHandlers& handlers,
                               const std::source_location& where)
{
    GVZAppDocument* document = section.getDocument();
    if (!document)
        return;
    std::array<GVZAppMessage::Handler*, std::tuple_size_v<SectionHandlers>> present{};
    std::size_t count = 0;
    for (const tSectionHandler& expected : handlers) {
        if (expected.handler || expected.complaint)
            present[count++] = expected.required(where);
    }
    document->registerMessageHandlers(std::span(present).first(count));
}

void MessageRelay::registerMessageHandlers(GVZAppSection& section)
{
    const SectionHandlers handlers{{
        {handlerOf<GVZAppResourceFoundMessage>(section), nullptr},
        {handlerOf<GVZAppResourceReadyMessage>(section), nullptr},
        {handlerOf<GVZAppResourceAvailableMessage>(section), nullptr},
        {dynamic_cast<GVZAppSectionReadyMessage::Handler*>(&section),
         u"Section provided is not an SectionReady message handler"},
        {dynamic_cast<GVZAppSectionDescriptorAvailableMessage::Handler*>(&section),
         u"Section provided is not an SectionDescriptorAvailable message handler"},
    }};
    registerAll(section, handlers);
}

void MessageRelay::relay(GVZAppMessageDispatcher& to, GVZAppSectionDescriptorAvailableMessage& message,
                         ResponsePtr* out)
{
    to.dispatch(message, out);
}

void MessageRelay::relay(GVZAppMessageDispatcher& to, GVZAppSectionReadyMessage& message, ResponsePtr* out)
{
    to.dispatch(message, out);
}

void MessageRelay::relay(GVZAppMessageDispatcher& to, GVZAppResourceAvailableMessage& message, ResponsePtr* out)
{
    to.dispatch(message, out);
}

void MessageRelay::relay(GVZAppMessageDispatcher& to, GVZAppResourceReadyMessage& message, ResponsePtr* out)
{
    to.dispatch(message, out);
}

void MessageRelay::relay(GVZAppMessageDispatcher& to, GVZAppResourceFoundMessage& message, ResponsePtr* out)
{
    to.dispatch(message, out);
}

} // namespace GVZApplicationFramework
