#include "platform/windows/StructuredException.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

namespace {

TEST(IsBadReadPtr, FindsAnUnreadableByteWhereverItLiesInTheRange)
{
    // Two readable pages, then one that cannot be read.
    const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    void* const mapping = mmap(nullptr, 3 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(mapping, MAP_FAILED);
    ASSERT_EQ(mprotect(static_cast<char*>(mapping) + 2 * page, page, PROT_NONE), 0);
    const auto* const memory = static_cast<const char*>(mapping);

    const struct
    {
        std::size_t offset;
        std::size_t bytes;
        bool bad;
    } cases[] = {
        {0, 0, false},          {0, 16, false},           {page - 8, 16, false},
        {0, 2 * page, false},   {2 * page - 8, 16, true}, {2 * page, 1, true},
        {page, page + 1, true}, {0, 2 * page + 1, true},  {8, 3 * page - 8, true},
    };
    for (const auto& row : cases)
        EXPECT_EQ(IsBadReadPtr(memory + row.offset, row.bytes), row.bad) << row.offset << " + " << row.bytes;
    EXPECT_TRUE(IsBadReadPtr(nullptr, 1));
    munmap(mapping, 3 * page);
}

} // namespace
