#pragma once

#include "gvzapp/Message.h"

#include <atomic>
#include <map>
#include <memory>
#include <span>
#include <type_traits>

namespace GVZApplicationFramework {

/// Hands each message to the handlers of its type, in the order of their registration. It does not own them.
///
/// It takes no lock. Any number of threads may dispatch at once, and a handler may dispatch, register and unregister
/// from inside a dispatch. Handlers must not come or go while another thread may be dispatching.
///
/// A handler may also delete the dispatcher, as a window closes on a message: every dispatch that runs on it then
/// calls no further handler, and returns without touching the deleted object.
class GVZAppMessageDispatcher
{
public:
    GVZAppMessageDispatcher() = default;
    GVZAppMessageDispatcher(const GVZAppMessageDispatcher&) = delete;
    GVZAppMessageDispatcher& operator=(const GVZAppMessageDispatcher&) = delete;
    virtual ~GVZAppMessageDispatcher();

    /// A handler that is registered twice is called twice. Throws GVZInvalidArgumentException for null. An object with
    /// several handler interfaces names the one it means: `registerMessageHandler(handlerOf<Message>(*this))`.
    void registerMessageHandler(GVZAppMessage::Handler* handler);
    /// Registers each of `handlers` in turn, all or none: after a throw none of them is registered. Throws
    /// GVZInvalidArgumentException for null before registering any.
    void registerMessageHandlers(std::span<GVZAppMessage::Handler* const> handlers);
    /// Ends the first registration of `handler`; a running dispatch no longer calls it. Throws
    /// GVZDoesNotExistException when there is none.
    void unregisterMessageHandler(GVZAppMessage::Handler* handler);
    /// Ends the registrations, if any, of all the handler interfaces of the object that lay at `object` when they were
    /// made, as `dynamic_cast<const void*>` gives it. Calls no handler, so they may be half destroyed.
    void unregisterHandlersOf(const void* object) noexcept;

    /// Without `out`, calls every handler and drops the responses. With it, each handler's response (also none)
    /// replaces the one in `*out`, and the status kStop ends the dispatch. What a handler throws ends it too, and
    /// reaches the caller, and so does the deletion of the dispatcher by a handler. Allocates nothing.
    void dispatch(GVZAppMessage& message, ResponsePtr* out = nullptr);
    void dispatch(GVZAppMessage&& message, ResponsePtr* out = nullptr) { dispatch(message, out); }

    /// Dispatches for a response, and returns that of the last handler called.
    ResponsePtr ask(GVZAppMessage& message);
    ResponsePtr ask(GVZAppMessage&& message) { return ask(message); }

private:
    class RunningDispatch;

    struct Registration
    {
        Registration(GVZAppMessage::Handler* registered, const void* whole) : handler(registered), object(whole) {}

        std::atomic<GVZAppMessage::Handler*> handler; // null while its removal waits for the dispatches to end
        const void* object;
    };
    using Registrations = std::multimap<std::uint64_t, Registration>;
    /// The live registrations under another key, each key's in the order in which they were made.
    template <class Key>
    using Index = std::multimap<Key, Registrations::iterator>;
    struct Handlers
    {
        Registrations byType;
        Index<const void*> byObject;
        Index<const GVZAppMessage::Handler*> byHandler;
        /// Set when a registration was retired, or the dispatcher deleted, while dispatches ran: the last of them to
        /// end sweeps out the retired registrations, or frees the orphaned room.
        std::atomic<bool> purgePending = false;
        /// The dispatches that are running on these registrations, on any thread.
        std::atomic<std::int32_t> dispatchDepth = 0;
        /// Holds this room once a handler has deleted the dispatcher, until the last running dispatch ends.
        std::unique_ptr<Handlers> orphan;
    };

    /// Drops the entry of a live registration from one index.
    template <class Key>
    static void unindex(Index<Key>& index, std::type_identity_t<Key> key,
                        Registrations::iterator registration) noexcept;
    /// Ends the registration that `indexed` stands for.
    void end(Index<const GVZAppMessage::Handler*>::iterator indexed) noexcept;
    void retire(Registrations::iterator registration) noexcept;
    /// Frees the handlers' room once the last has gone and no dispatch runs.
    void dropIfUnused() noexcept;

    /// Made at the first registration, and freed after the last: most dispatchers, such as the nodes of a large tree,
    /// never have a handler. The running dispatches count themselves in it, so that they need nothing else.
    std::unique_ptr<Handlers> m_handlers;
};

/// The interface through which `object` handles `Message`.
template <class Message>
GVZAppMessage::Handler* handlerOf(typename Message::Handler& object) noexcept
{
    return &object;
}

} // namespace GVZApplicationFramework
