#include "gvzcore/win32/ThreadMutex.h"

#include "support/Expectations.h"

#include <future>

using namespace GVZCore;
using namespace TestSupport;

namespace {

TEST(ThreadMutex, IsReentrantBetweenInitAndDestroy)
{
    GVZThreadMutex mutex;
    const auto freeForOthers = [&] {
        return std::async(std::launch::async, [&] { return mutex.trylock() && (mutex.unlock(), true); }).get();
    };
    mutex.init();
    EXPECT_EQ(thrownBy([&] { mutex.init(); }), "GVZUnexpectedException: Mutex already initialized");
    mutex.lock();
    mutex.lock();
    mutex.unlock();
    EXPECT_FALSE(freeForOthers());
    mutex.unlock();
    EXPECT_TRUE(freeForOthers());
    mutex.destroy();
    EXPECT_EQ(thrownBy([&] { mutex.lock(); }), "GVZUnexpectedException: Mutex not initialized");
}

} // namespace
