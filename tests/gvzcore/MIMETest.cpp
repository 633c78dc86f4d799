#include "gvzcore/MIME.h"

#include "support/Expectations.h"

using namespace GVZCore;
using testing::ElementsAre;

namespace {

std::vector<GVZString> typesOf(const char16_t* extension)
{
    const auto types = GVZMIME::GetTypes(extension);
    return {types.begin(), types.end()};
}

TEST(MIME, GivesTheExtensionOfAnExactType)
{
    EXPECT_EQ(GVZString(GVZMIME::GetExtension(u"image/png")), u"png");
    EXPECT_EQ(GVZString(GVZMIME::GetExtension(u"application/x-k2d-s")), u"k2d_s");
    for (const char16_t* unknown : std::initializer_list<const char16_t*>{u"image/PNG", u"image/pn", u"", nullptr})
        EXPECT_EQ(GVZMIME::GetExtension(unknown), nullptr);
}

TEST(MIME, GivesTheTypesOfAnExtensionInOrder)
{
    EXPECT_THAT(typesOf(u"gvz"), ElementsAre(u"model/vnd.gvz", u"application/x-gvz", u"drawing/x-gvz"));
    EXPECT_THAT(typesOf(u"fpage_s"), ElementsAre(u"application/vnd.brmr-package.gvzx-fixedpage+xml-s"));
    EXPECT_THAT(typesOf(u"k2d_s"), ElementsAre());
}

} // namespace
