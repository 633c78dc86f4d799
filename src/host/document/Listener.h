#pragma once

#include "gvzapp/MessageDispatcher.h"

#include <functional>
#include <type_traits>
#include <vector>

namespace Host {

/// Hands the messages of one class on a dispatcher to a function, which may return a response. It stays registered, so
/// it must outlive the dispatcher's last such message.
template <class Message>
class Listener : public Message::Handler
{
public:
    template <class Function>
    Listener(GVZApplicationFramework::GVZAppMessageDispatcher& dispatcher, Function function)
        : m_function([function](Message& message) mutable -> GVZApplicationFramework::ResponsePtr {
              if constexpr (std::is_void_v<decltype(function(message))>) {
                  function(message);
                  return nullptr;
              } else {
                  return function(message);
              }
          })
    {
        dispatcher.registerMessageHandler(this);
    }
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;

    GVZApplicationFramework::ResponsePtr handle(Message& message) override { return m_function(message); }

private:
    std::function<GVZApplicationFramework::ResponsePtr(Message&)> m_function;
};

/// Keeps listeners to messages of any class.
class Listeners
{
public:
    template <class Message, class Function>
    void add(GVZApplicationFramework::GVZAppMessageDispatcher& dispatcher, Function function)
    {
        // The room is made first, because a listener cannot be dropped once it is registered.
        auto& kept = m_listeners.emplace_back();
        kept = std::make_unique<Listener<Message>>(dispatcher, std::move(function));
    }

private:
    std::vector<std::unique_ptr<GVZApplicationFramework::GVZAppMessage::Handler>> m_listeners;
};

} // namespace Host
