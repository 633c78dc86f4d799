/*
 * Inserts three keys in descending order and expects the iterator to yield their values ascending,
 * the null key's first.
 */
#include "gvz/STDMap.h"

#include <gmock/gmock.h>

using namespace GVZToolkit;

namespace {

TEST(STDMap, HandsOutItsValuesInKeyOrder)
{
    GVZSTDMap<const char16_t*, int, tGVZWCharCompareLess> map;
    map.insert({{u"b", 3}, {u"ab", 2}, {nullptr, 1}});
    EXPECT_THAT(toVector(std::make_unique<decltype(map)::Iterator>(map)), testing::ElementsAre(1, 2, 3));
}

} // namespace
