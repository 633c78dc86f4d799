#include "gvzapp/MessageDispatcher.h"

#include "gvzcore/Exception.h"

#include <algorithm>

namespace GVZApplicationFramework {

/// Keeps the registrations in place while it lives; the last one to end sweeps out those that were retired meanwhile.
class GVZAppMessageDispatcher::RunningDispatch
{
public:
    explicit RunningDispatch(GVZAppMessageDispatcher& dispatcher) noexcept : m_dispatcher(dispatcher)
    {
        ++m_dispatcher.m_dispatchDepth;
    }
    RunningDispatch(const RunningDispatch&) = delete;
    RunningDispatch& operator=(const RunningDispatch&) = delete;
    ~RunningDispatch()
    {
        if (--m_dispatcher.m_dispatchDepth == 0 && m_dispatcher.m_purgePending.exchange(false))
            std::erase_if(m_dispatcher.m_handlers, [](const auto& entry) { return !entry.second.handler; });
    }

private:
    GVZAppMessageDispatcher& m_dispatcher;
};

GVZAppMessageDispatcher::~GVZAppMessageDispatcher() = default;

void GVZAppMessageDispatcher::registerMessageHandler(GVZAppMessage::Handler* handler)
{
    if (!handler)
        throw GVZInvalidArgumentException(u"Message handler cannot be NULL");

    const void* object = dynamic_cast<const void*>(handler);
    const auto registration =
        m_handlers.emplace(std::piecewise_construct, std::tuple(handler->hashcode()), std::tuple(handler, object));
    try {
        m_handlersByObject.emplace(object, registration);
    } catch (...) {
        m_handlers.erase(registration);
        throw;
    }
}

void GVZAppMessageDispatcher::unregisterMessageHandler(GVZAppMessage::Handler* handler)
{
    const auto [first, last] =
        handler ? m_handlers.equal_range(handler->hashcode()) : std::pair(m_handlers.end(), m_handlers.end());
    const auto registration = std::find_if(first, last, [&](auto& entry) { return entry.second.handler == handler; });
    if (registration == last)
        throw GVZDoesNotExistException(u"No such handler");

    auto indexed = m_handlersByObject.lower_bound(registration->second.object);
    while (indexed->second != registration)
        ++indexed;
    m_handlersByObject.erase(indexed);
    retire(registration);
}

void GVZAppMessageDispatcher::unregisterHandlersOf(const void* object) noexcept
{
    const auto [first, last] = m_handlersByObject.equal_range(object);
    std::for_each(first, last, [this](const auto& indexed) { retire(indexed.second); });
    m_handlersByObject.erase(first, last);
}

void GVZAppMessageDispatcher::retire(Registrations::iterator registration) noexcept
{
    if (m_dispatchDepth == 0) {
        m_handlers.erase(registration);
    } else {
        registration->second.handler = nullptr;
        m_purgePending = true;
    }
}

void GVZAppMessageDispatcher::dispatch(GVZAppMessage& message, ResponsePtr* out)
{
    const RunningDispatch running(*this);
    const std::uint64_t type = message.hashcode();

    // The type is checked at each step: a handler may register one of another type right behind the last of this.
    for (auto next = m_handlers.lower_bound(type); next != m_handlers.end() && next->first == type;) {
        GVZAppMessage::Handler* handler = (next++)->second.handler;
        if (!handler)
            continue;
        ResponsePtr response = handler->handle(message);
        if (!out)
            continue;
        *out = std::move(response);
        if (*out && (*out)->status == GVZAppMessage::Response::kStop)
            break;
    }
}

ResponsePtr GVZAppMessageDispatcher::ask(GVZAppMessage& message)
{
    ResponsePtr response;
    dispatch(message, &response);
    return response;
}

} // namespace GVZApplicationFramework
