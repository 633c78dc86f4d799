#include "gvzapp/MessageDispatcher.h"

#include "gvzcore/Exception.h"

#include <algorithm>

namespace GVZApplicationFramework {

/// Keeps the registrations in place while it lives; the last one to end sweeps out those that were retired meanwhile,
/// or frees the room of a dispatcher that a handler deleted.
class GVZAppMessageDispatcher::RunningDispatch
{
public:
    RunningDispatch(GVZAppMessageDispatcher& dispatcher, Handlers& handlers) noexcept
        : m_dispatcher(dispatcher), m_handlers(handlers)
    {
        ++m_handlers.dispatchDepth;
    }
    RunningDispatch(const RunningDispatch&) = delete;
    RunningDispatch& operator=(const RunningDispatch&) = delete;
    ~RunningDispatch()
    {
        if (--m_handlers.dispatchDepth != 0 || !m_handlers.purgePending.exchange(false))
            return;
        if (m_handlers.orphan) {
            const std::unique_ptr<Handlers> last = std::move(m_handlers.orphan);
            return;
        }
        std::erase_if(m_handlers.byType, [](const auto& entry) { return !entry.second.handler; });
        m_dispatcher.dropIfUnused();
    }

private:
    GVZAppMessageDispatcher& m_dispatcher; // touched only while it lives
    Handlers& m_handlers;
};

GVZAppMessageDispatcher::~GVZAppMessageDispatcher()
{
    // A handler is deleting this dispatcher from inside a dispatch, which still walks the registrations.
    if (m_handlers && m_handlers->dispatchDepth > 0) {
        m_handlers->purgePending = true;
        Handlers& handlers = *m_handlers;
        handlers.orphan = std::move(m_handlers);
    }
}

void GVZAppMessageDispatcher::registerMessageHandler(GVZAppMessage::Handler* handler)
{
    if (!handler)
        throw GVZInvalidArgumentException(u"Message handler cannot be NULL");

    if (!m_handlers)
        m_handlers = std::make_unique<Handlers>();
    const void* object = dynamic_cast<const void*>(handler);
    const auto registration = m_handlers->byType.emplace(std::piecewise_construct, std::tuple(handler->hashcode()),
                                                         std::tuple(handler, object));
    try {
        const auto indexed = m_handlers->byObject.emplace(object, registration);
        try {
            m_handlers->byHandler.emplace(handler, registration);
        } catch (...) {
            m_handlers->byObject.erase(indexed);
            throw;
        }
    } catch (...) {
        m_handlers->byType.erase(registration);
        throw;
    }
}

void GVZAppMessageDispatcher::registerMessageHandlers(std::span<GVZAppMessage::Handler* const> handlers)
{
    if (std::ranges::find(handlers, nullptr) != handlers.end())
        throw GVZInvalidArgumentException(u"Message handler cannot be NULL");
    std::size_t registered = 0;
    try {
        for (; registered < handlers.size(); ++registered)
            registerMessageHandler(handlers[registered]);
    } catch (...) {
        // Newest first, so that each is the last registration of its handler.
        while (registered > 0)
            end(std::prev(m_handlers->byHandler.upper_bound(handlers[--registered])));
        if (m_handlers)
            dropIfUnused();
        throw;
    }
}

void GVZAppMessageDispatcher::unregisterMessageHandler(GVZAppMessage::Handler* handler)
{
    if (!handler || !m_handlers)
        throw GVZDoesNotExistException(u"No such handler");
    // The first of equal keys is the oldest.
    const auto indexed = m_handlers->byHandler.lower_bound(handler);
    if (indexed == m_handlers->byHandler.end() || indexed->first != handler)
        throw GVZDoesNotExistException(u"No such handler");

    end(indexed);
    dropIfUnused();
}

void GVZAppMessageDispatcher::unregisterHandlersOf(const void* object) noexcept
{
    if (!m_handlers)
        return;
    const auto [first, last] = m_handlers->byObject.equal_range(object);
    std::for_each(first, last, [this](const auto& indexed) {
        unindex(m_handlers->byHandler, indexed.second->second.handler.load(), indexed.second);
        retire(indexed.second);
    });
    m_handlers->byObject.erase(first, last);
    dropIfUnused();
}

template <class Key>
void GVZAppMessageDispatcher::unindex(Index<Key>& index, std::type_identity_t<Key> key,
                                      Registrations::iterator registration) noexcept
{
    auto indexed = index.lower_bound(key);
    while (indexed->second != registration)
        ++indexed;
    index.erase(indexed);
}

void GVZAppMessageDispatcher::end(Index<const GVZAppMessage::Handler*>::iterator indexed) noexcept
{
    const auto registration = indexed->second;
    m_handlers->byHandler.erase(indexed);
    unindex(m_handlers->byObject, registration->second.object, registration);
    retire(registration);
}

void GVZAppMessageDispatcher::retire(Registrations::iterator registration) noexcept
{
    if (m_handlers->dispatchDepth == 0) {
        m_handlers->byType.erase(registration);
    } else {
        registration->second.handler = nullptr;
        m_handlers->purgePending = true;
    }
}

void GVZAppMessageDispatcher::dropIfUnused() noexcept
{
    if (m_handlers->dispatchDepth == 0 && m_handlers->byType.empty())
        m_handlers.reset();
}

void GVZAppMessageDispatcher::dispatch(GVZAppMessage& message, ResponsePtr* out)
{
    if (!m_handlers)
        return;
    Handlers& room = *m_handlers;
    const RunningDispatch running(*this, room);
    const std::uint64_t type = message.hashcode();
    const Registrations& handlers = room.byType;

    // The type is checked at each step: a handler may register one of another type right behind the last of this.
    for (auto next = handlers.lower_bound(type); next != handlers.end() && next->first == type;) {
        GVZAppMessage::Handler* handler = (next++)->second.handler;
        if (!handler)
            continue;
        ResponsePtr response = handler->handle(message);
        if (out) {
            *out = std::move(response);
            if (*out && (*out)->status == GVZAppMessage::Response::kStop)
                break;
        }
        if (room.orphan)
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
