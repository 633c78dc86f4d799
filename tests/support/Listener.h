#pragma once

#include "host/document/Listener.h"

namespace TestSupport {

using Host::Listener;

/// A response to `Message` that refuses, and ends the dispatch.
template <class Message>
GVZApplicationFramework::ResponsePtr refusal()
{
    auto response = std::make_unique<typename Message::Response>();
    response->status = Message::Response::kStop;
    return response;
}

} // namespace TestSupport
