#include "gvzcore/win32/UUIDImpl.h"
#include "support/Expectations.h"

#include <set>

using namespace GVZCore;
using testing::MatchesRegex;

namespace {

TEST(UUID, CountsUpFromThePlatformsValueAndTakesAFreshOneNearTheTop)
{
    GVZUUID source(std::make_unique<GVZUUIDImpl_Win32>([](GUID* value) {
        *value = {0xFFFFFFED, 0x0102, 0x0304, {5, 6, 7, 8, 9, 10, 11, 12}};
        return RPC_S_OK;
    }));
    EXPECT_EQ(source.next(false), u"FFFFFFED-0102-0304-0506-0708090A0B0C");
    EXPECT_EQ(source.uuid(true), u"7f___wIBBAMFBgcICQoLDA");
    EXPECT_EQ(source.next(false), u"FFFFFFEE-0102-0304-0506-0708090A0B0C");
    EXPECT_EQ(source.next(false), u"FFFFFFED-0102-0304-0506-0708090A0B0C");
    EXPECT_NE(GVZUUID().uuid(true), GVZUUID().uuid(true));
}

TEST(UUID, FallsBackOnItsOwnGeneratorWhichNeverRepeats)
{
    GVZUUID source(std::make_unique<GVZUUIDImpl_Win32>([](GUID*) { return RPC_S_UUID_NO_ADDRESS; }));
    EXPECT_THAT(source.uuid(false).toUTF8(), MatchesRegex("[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}"));
    std::set<GVZString> seen;
    for (int i = 0; i < 5000; ++i)
        seen.insert(source.next(true));
    EXPECT_EQ(seen.size(), 5000U);
}

} // namespace
