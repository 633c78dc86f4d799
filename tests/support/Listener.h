#pragma once

#include "gvzapp/MessageDispatcher.h"

#include <functional>
#include <type_traits>

namespace TestSupport {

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

/// A response to `Message` that refuses, and ends the dispatch.
template <class Message>
GVZApplicationFramework::ResponsePtr refusal()
{
    auto response = std::make_unique<typename Message::Response>();
    response->status = Message::Response::kStop;
    return response;
}

} // namespace TestSupport
