/*
 * Pins down the contract of the dispatcher: the order of calls, which response wins, and what
 * handlers may do while they are being called. Scripted handlers append a letter to a log, run an
 * optional action and return an optional status, so most expectations are short strings of
 * letters. A letter that occurs twice means two registrations or a nested dispatch. The actions
 * register, unregister, throw, send again or delete the dispatcher from inside a call, and the
 * last test sends from several threads.
 */
#include "gvzapp/MessageDispatcher.h"

#include "gvzapp/Messages.h"
#include "support/Expectations.h"

#include <functional>
#include <thread>

namespace GVZApplicationFramework {
namespace {

using TestSupport::thrownBy;
using Status = GVZAppMessage::Response::Status;

// Named after two test vectors that are published with the hash.
GVZ_APP_DERIVED_MESSAGE(a, GVZAppMessage);
GVZ_APP_DERIVED_MESSAGE(foobar, a);

using Ping = a;
using DerivedPing = foobar;

// A handler driven by its fields. It logs its letter before it runs the action, so a call shows in
// the log even when the action throws, and without a status it returns a null response.
template <class Message = Ping>
struct Scripted : Message::Handler
{
    ResponsePtr handle(Message&) override
    {
        *log += name;
        if (action)
            action();
        if (!status)
            return nullptr;
        auto response = std::make_unique<typename Message::Response>();
        response->status = *status;
        return response;
    }

    std::string* log = nullptr;
    char name = 0;
    std::optional<Status> status;
    std::function<void()> action;
};

class MessageDispatcherTest : public testing::Test
{
protected:
    MessageDispatcherTest()
    {
        for (int i = 0; i < 3; ++i) {
            handlers[i].log = &log;
            handlers[i].name = static_cast<char>('A' + i);
            dispatcher.registerMessageHandler(&handlers[i]);
        }
    }

    /// The handlers that a dispatch calls.
    std::string called()
    {
        // Clearing first limits the result to this dispatch. If a handler throws, the log keeps
        // the letters up to that point.
        log.clear();
        dispatcher.dispatch(Ping());
        return log;
    }

    std::string log;
    Scripted<> handlers[3];
    // Declared last and so destroyed first, while the handlers it has registered still exist.
    GVZAppMessageDispatcher dispatcher;
};

TEST(MessageTest, TypeIdIsTheHashOfTheUnqualifiedName)
{
    // The values are the 64-bit FNV-1a hashes of the bare names, so the enclosing namespace plays
    // no part. A message, its handler and its response share one code.
    EXPECT_EQ(a::Hashcode(), 0xaf63dc4c8601ec8cU);
    EXPECT_EQ(foobar().hashcode(), 0x85944171f73967e8U);
    EXPECT_EQ(Scripted<foobar>().hashcode(), 0x85944171f73967e8U);
    EXPECT_EQ(foobar::Response().hashcode(), 0x85944171f73967e8U);
    EXPECT_EQ(GVZAppEVarnResourceAvailableMessage::Response().hashcode(),
              tGVZFNV1A64HashKernel<char>{}("GVZAppEVarnResourceAvailableMessage"));
}

TEST_F(MessageDispatcherTest, TheLastHandlerCalledDecidesTheResponse)
{
    constexpr auto kStop = Status::kStop;
    constexpr auto kContinue = Status::kContinue;
    // A value other than stop and continue, to show that it does not end the calls.
    constexpr auto kOther = static_cast<Status>(7);
    const struct
    {
        std::optional<Status> answers[3];
        const char* called;
        std::optional<Status> result;
    } cases[] = {
        {{kContinue, kStop, kContinue}, "AB", kStop},
        {{kContinue, kOther, {}}, "ABC", {}},
        {{{}, kContinue, kOther}, "ABC", kOther},
    };
    // In the first row B stops, so C is not called and the stop is the result. In the second, C
    // returns null and that replaces B's status. In the third, A's null does not end the calls and
    // C's status is the result.
    for (const auto& row : cases) {
        for (int i = 0; i < 3; ++i)
            handlers[i].status = row.answers[i];
        log.clear();
        const ResponsePtr response = dispatcher.ask(Ping());
        EXPECT_EQ(log, row.called);
        EXPECT_EQ(response ? std::optional(response->status) : std::nullopt, row.result);
        // The statuses of the row are still set, so even the stop in the first row is ignored
        // here.
        EXPECT_EQ(called(), "ABC") << "nothing stops a dispatch that wants no response";
    }
}

TEST_F(MessageDispatcherTest, ADerivedMessageHasHandlersOfItsOwn)
{
    ResponsePtr response = std::make_unique<Ping::Response>();
    // The raw address is kept to show that the response handed in is neither replaced nor cleared
    // when no handler is called.
    const auto* handedIn = response.get();
    dispatcher.dispatch(DerivedPing(), &response);
    EXPECT_EQ(log, "");
    EXPECT_EQ(response.get(), handedIn);
}

TEST_F(MessageDispatcherTest, EachRegistrationCountsByItself)
{
    dispatcher.registerMessageHandler(&handlers[0]);
    EXPECT_EQ(called(), "ABCA");
    // One call removes one registration, the earliest: ABCA becomes BCA.
    dispatcher.unregisterMessageHandler(&handlers[0]);
    EXPECT_EQ(called(), "BCA");
    dispatcher.registerMessageHandler(&handlers[1]);
    // Removes all registrations of the handler at once. The log would have been BCAB, and both Bs
    // go.
    dispatcher.unregisterHandlersOf(&handlers[1]);
    EXPECT_EQ(called(), "CA");

    EXPECT_EQ(thrownBy([&] { dispatcher.unregisterMessageHandler(&handlers[1]); }),
              "GVZDoesNotExistException: No such handler");
    EXPECT_EQ(thrownBy([&] { dispatcher.registerMessageHandler(nullptr); }),
              "GVZInvalidArgumentException: Message handler cannot be NULL");

    dispatcher.unregisterHandlersOf(&handlers[2]);
    dispatcher.unregisterMessageHandler(&handlers[0]);
    EXPECT_EQ(called(), "");
    EXPECT_THROW(dispatcher.unregisterMessageHandler(&handlers[0]), GVZDoesNotExistException);
    // Unlike unregisterMessageHandler, this call accepts a handler that has no registration and
    // does not throw.
    dispatcher.unregisterHandlersOf(&handlers[0]);
    dispatcher.registerMessageHandler(&handlers[2]);
    EXPECT_EQ(called(), "C") << "a dispatcher that lost every handler takes new ones";
}

TEST_F(MessageDispatcherTest, HandlersMayLeaveFromInsideANestedDispatch)
{
    // The outer call of A sends again, and the nested call of A removes A and B. The nested
    // dispatch goes on to C, and then the outer one passes over B and calls C too, which gives
    // AACC.
    handlers[0].action = [&, nested = false]() mutable {
        if (!std::exchange(nested, true))
            return dispatcher.dispatch(Ping());
        dispatcher.unregisterMessageHandler(&handlers[0]);
        dispatcher.unregisterMessageHandler(&handlers[1]);
        // A removal made during a dispatch counts at once, so removing B a second time throws even
        // though both dispatches are still running.
        EXPECT_THROW(dispatcher.unregisterMessageHandler(&handlers[1]), GVZDoesNotExistException);
    };
    EXPECT_EQ(called(), "AACC");
    EXPECT_EQ(called(), "C");
}

TEST(MessageDispatcher, AHandlerAddedDuringADispatchHearsOnlyItsOwnType)
{
    // The check fixes the order of the two codes. If handlers are ordered by code, those of Ping
    // come after those of DerivedPing, and a dispatch that ran past its own type would reach X.
    static_assert(DerivedPing::Hashcode() < Ping::Hashcode());
    std::string log;
    Scripted<DerivedPing> first, second, late;
    Scripted<Ping> other;
    first.log = second.log = late.log = other.log = &log;
    std::tie(first.name, second.name, late.name, other.name) = std::tuple('1', '2', 'L', 'X');

    GVZAppMessageDispatcher dispatcher;
    dispatcher.registerMessageHandler(&first);
    dispatcher.registerMessageHandler(&second);
    // Both handlers are added while the dispatch is under way. The one for the same type is still
    // called in it, after 2, and X is not.
    first.action = [&] {
        dispatcher.registerMessageHandler(&other);
        dispatcher.registerMessageHandler(&late);
    };
    dispatcher.dispatch(DerivedPing());
    EXPECT_EQ(log, "12L");
}

TEST_F(MessageDispatcherTest, AThrowingHandlerEndsTheDispatch)
{
    handlers[1].action = [] { throw GVZIOException(u"Broken"); };
    EXPECT_EQ(thrownBy([&] { called(); }), "GVZIOException: Broken");
    EXPECT_EQ(log, "AB");

    // The dispatcher must have recovered from the exception: this removal takes effect and the
    // next dispatch runs through to C.
    dispatcher.unregisterMessageHandler(&handlers[1]);
    EXPECT_EQ(called(), "AC");
}

TEST(MessageDispatcher, AHandlerMayDeleteTheDispatcherThatCallsIt)
{
    // Like a window that closes on a message: the handler deletes the object that sends it, and nothing after it hears.
    const struct
    {
        int deleter;
        // The nesting flag makes A send again from its first call. The other flag leaves a removal
        // pending at the moment the dispatcher is deleted.
        bool firstNests, deleterUnregistersLast;
        const char* called;
    } cases[] = {
        {0, false, false, "A"},
        {1, false, true, "AB"},
        {1, true, false, "AAB"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.called);
        std::string log;
        Scripted<> handlers[3];
        auto dispatcher = std::make_unique<GVZAppMessageDispatcher>();
        for (int i = 0; i < 3; ++i) {
            handlers[i].log = &log;
            handlers[i].name = static_cast<char>('A' + i);
            // No handler asks to stop, so when C stays silent the cause is the deletion or removal
            // and not a status.
            handlers[i].status = Status::kContinue;
            dispatcher->registerMessageHandler(&handlers[i]);
        }
        if (row.firstNests)
            handlers[0].action = [&, nested = false]() mutable {
                // In the last row the nested dispatch calls A and then B, which deletes the
                // dispatcher, so the action must not touch it afterwards. The outer dispatch then
                // ends after A, which gives AAB.
                if (!std::exchange(nested, true))
                    dispatcher->dispatch(Ping());
            };
        handlers[row.deleter].action = [&] {
            // The removal has to come before the reset, since the pointer is null afterwards.
            if (row.deleterUnregistersLast)
                dispatcher->unregisterMessageHandler(&handlers[2]);
            dispatcher.reset();
        };

        const ResponsePtr response = dispatcher->ask(Ping());
        EXPECT_EQ(dispatcher, nullptr);
        EXPECT_EQ(log, row.called);
        ASSERT_NE(response, nullptr) << "the deleter's response reaches the caller";
        EXPECT_EQ(response->status, Status::kContinue);
    }
}

TEST(MessageDispatcher, SeveralThreadsDispatchAtOnce)
{
    struct Counter : Ping::Handler
    {
        ResponsePtr handle(Ping&) override
        {
            ++count;
            return nullptr;
        }
        // Atomic because four threads increment it at once. With a plain int, lost increments
        // could come from the counter itself.
        std::atomic<int> count = 0;
    } counter;

    GVZAppMessageDispatcher dispatcher;
    dispatcher.registerMessageHandler(&counter);
    {
        // The destructor of a jthread joins, so the end of this block waits for all four threads
        // before the count is read. The handler is registered before they start, and they do
        // nothing but dispatch.
        std::vector<std::jthread> threads;
        for (int i = 0; i < 4; ++i) {
            threads.emplace_back([&] {
                for (int n = 0; n < 5000; ++n)
                    dispatcher.dispatch(Ping());
            });
        }
    }
    EXPECT_EQ(counter.count, 20000);
}

} // namespace
} // namespace GVZApplicationFramework
