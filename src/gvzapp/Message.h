#pragma once

#include "gvzcore/Functors.h"

#include <cstdint>
#include <memory>

namespace GVZApplicationFramework {

using namespace GVZCore;

/// What the host, the document and the sections tell each other. A message belongs to its sender, who as a rule builds
/// it on the stack; a handler never holds on to it. Declare one with GVZ_APP_MESSAGE or GVZ_APP_DERIVED_MESSAGE.
class GVZAppMessage
{
public:
    /// A handler's answer. It belongs to whoever receives it.
    class Response
    {
    public:
        /// Senders take kContinue as leave to go on, and any other value as a refusal.
        enum Status : std::uint32_t
        {
            kStop = 1, ///< Also ends the dispatch at the handler that gave it.
            kContinue = 2,
        };

        virtual ~Response() = default;
        /// The type id of the message that this answers.
        virtual std::uint64_t hashcode() const = 0;

        Status status = kContinue;
    };

    /// What a dispatcher calls. Derive from the `Handler` of a message class, which takes the message as its own type.
    class Handler
    {
    public:
        virtual ~Handler() = default;
        /// The type id of the messages that this handles.
        virtual std::uint64_t hashcode() const = 0;
        /// Null when the handler has nothing to say, or the message is meant for someone else.
        virtual std::unique_ptr<Response> handle(GVZAppMessage& message) = 0;
    };

    virtual ~GVZAppMessage() = default;
    /// The type id: the FNV-1a hash of the class's unqualified name. The handlers of a base class therefore do not
    /// receive the messages of a class derived from it.
    virtual std::uint64_t hashcode() const = 0;
};

using ResponsePtr = std::unique_ptr<GVZAppMessage::Response>;

/// Whether `response` forbids its receiver to go on. No response is no refusal.
inline bool refuses(const ResponsePtr& response) noexcept
{
    return response && response->status != GVZAppMessage::Response::kContinue;
}

/// A response to `Message`, with the fields of `Base`.
template <class Message, class Base = GVZAppMessage::Response>
class GVZAppResponse : public Base
{
public:
    using Base::Base;
    std::uint64_t hashcode() const override { return Message::Hashcode(); }
};

/// Hands on a message as its own class, which its type id vouches for.
template <class Message>
class GVZAppHandlerAdapter : public GVZAppMessage::Handler
{
public:
    std::uint64_t hashcode() const final { return Message::Hashcode(); }
    ResponsePtr handle(GVZAppMessage& message) final { return handle(static_cast<Message&>(message)); }
    virtual ResponsePtr handle(Message& message) = 0;
};

/// The handler interface of one message class, known as `Message::Handler`. It shows the typed operation alone, so that
/// a class can derive from several of them and overload handle() without hiding anything.
template <class Message>
class GVZAppHandler : public GVZAppHandlerAdapter<Message>
{
public:
    ResponsePtr handle(Message& message) override = 0;
};

} // namespace GVZApplicationFramework

/// Gives a message class its type id and its `Handler` interface. Goes in the public part of the class:
///
///     struct PaperChangedMessage : GVZAppMessage
///     {
///         GVZ_APP_MESSAGE(PaperChangedMessage);
///         explicit PaperChangedMessage(std::uint32_t token) : token(token) {}
///         std::uint32_t token;
///     };
///
/// A message that is answered adds `using Response = GVZAppResponse<Name>;`, or a class derived from that.
#define GVZ_APP_MESSAGE(Name)                                                                                          \
    static constexpr std::uint64_t Hashcode() noexcept                                                                 \
    {                                                                                                                  \
        constexpr std::uint64_t kTypeId = ::GVZCore::tGVZFNV1A64HashKernel<char>{}(#Name);                             \
        return kTypeId;                                                                                                \
    }                                                                                                                  \
    std::uint64_t hashcode() const override                                                                            \
    {                                                                                                                  \
        return Hashcode();                                                                                             \
    }                                                                                                                  \
    using Handler = ::GVZApplicationFramework::GVZAppHandler<Name>

/// Declares a message class with the fields, the constructors and the kind of response of `Base`, under a type id of
/// its own. It can also be made from a `Base`, whose fields it copies. `Base` may be a mere holder of fields, derived
/// from GVZAppMessage, that several messages share.
#define GVZ_APP_DERIVED_MESSAGE(Name, Base)                                                                            \
    struct Name : Base                                                                                                 \
    {                                                                                                                  \
        GVZ_APP_MESSAGE(Name);                                                                                         \
        using Response = ::GVZApplicationFramework::GVZAppResponse<Name, Base::Response>;                              \
        using Base::Base;                                                                                              \
        explicit Name(const Base& fields) : Base(fields) {}                                                            \
    }
