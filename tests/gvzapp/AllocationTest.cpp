#include "gvzapp/MessageDispatcher.h"
#include "gvzapp/Messages.h"
#include "gvzcore/Exception.h"
#include "support/Listener.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

namespace {
thread_local std::size_t allocations = 0;
thread_local std::size_t releases = 0;
} // namespace

// This program counts its allocations.

[[gnu::noinline]] void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    ++allocations;
    return std::malloc(size ? size : 1);
}

void* operator new(std::size_t size)
{
    void* block = operator new(size, std::nothrow);
    return block ? block : throw std::bad_alloc();
}

[[gnu::noinline]] void operator delete(void* block) noexcept
{
    releases += block != nullptr;
    std::free(block);
}

void operator delete(void* block, std::size_t) noexcept
{
    operator delete(block);
}

namespace GVZApplicationFramework {
namespace {

using Message = GVZAppDocumentReadyMessage;
using Listener = TestSupport::Listener<Message>;

TEST(MessageDispatcher, ADispatchAllocatesNothing)
{
    GVZAppMessageDispatcher dispatcher;
    int heard = 0;
    const std::size_t atStart = allocations;
    Listener listener(dispatcher, [&](Message&) { ++heard; });
    const std::size_t afterRegistering = allocations;
    ASSERT_GT(afterRegistering, atStart) << "the library's allocations are not being counted";

    dispatcher.dispatch(Message());
    dispatcher.ask(Message());
    EXPECT_EQ(allocations, afterRegistering);
    EXPECT_EQ(heard, 2);
}

TEST(MessageDispatcher, ARemovalThatWaitsIsCarriedOutAlsoWhenAHandlerThrows)
{
    GVZAppMessageDispatcher dispatcher;
    const std::size_t liveAtStart = allocations - releases;
    {
        Listener* self = nullptr;
        Listener listener(dispatcher, [&](Message&) {
            dispatcher.unregisterMessageHandler(self);
            throw GVZIOException(u"Broken");
        });
        self = &listener;
        EXPECT_THROW(dispatcher.dispatch(Message()), GVZIOException);
    }
    EXPECT_EQ(allocations - releases, liveAtStart);
}

} // namespace
} // namespace GVZApplicationFramework
