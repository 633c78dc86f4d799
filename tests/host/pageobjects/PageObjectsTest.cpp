#include "gvz/package/FontResource.h"
#include "host/pageobjects/PageObjectClasses.h"
#include "pageobjects/Collection.h"
#include "pageobjects/Layer.h"
#include "support/AttachedResource.h"
#include "support/FakePackageReader.h"

#include <gmock/gmock.h>

namespace {

using namespace TestSupport;
using testing::ElementsAre;

class PageObjects : public testing::Test
{
protected:
    static CComPtr<IDispatch> anObject() { return created<IDispatch>(CLSID_ZrResource); }

    ComLeakCheck m_leaks;
    Host::PageObjectClasses m_classes;
};

TEST_F(PageObjects, AKeyedCollectionKeepsKeysAndIndexesTogether)
{
    const auto list = created<IZrCollection>(CLSID_ZrCollection);
    list->put_Keyed(VARIANT_TRUE);
    const auto a = anObject(), unkeyed = anObject(), b = anObject(), newB = anObject();
    list->Add(a.get(), bstr("a").get());
    list->Add(unkeyed.get(), nullptr);
    list->Add(b.get(), bstr("b").get());
    list->Add(newB.get(), bstr("b").get());
    EXPECT_THAT(itemsOf(list.get()), ElementsAre(a, unkeyed, newB));

    EXPECT_EQ(list->Remove(1), S_OK);
    std::int32_t index = -1;
    EXPECT_EQ(list->get_Index(bstr("a").get(), &index), S_FALSE);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(list->get_Index(bstr("b").get(), &index), S_OK);
    EXPECT_EQ(index, 2);
    EXPECT_EQ(textFrom(list, &IZrCollection::get_Key, 2), "b");
    EXPECT_EQ(itemByKey(list.get(), u"b"), newB);
    EXPECT_FALSE(itemByKey(list.get(), u""));

    CComPtr<IDispatch> item;
    for (const std::int32_t outside : {0, 3}) {
        EXPECT_EQ(list->Find(CComVariant(outside), item.put()), E_INVALIDARG);
        EXPECT_EQ(list->Remove(outside), E_INVALIDARG);
    }
}

TEST_F(PageObjects, TheConverterReadsBackEveryNameThatItQuotes)
{
    const auto converter = created<IZrLayersConverter>(CLSID_ZrLayersConverter);
    const auto converted = [&](const std::string& text) {
        return textFrom(converter, &IZrLayersConverter::ToSceneExpression, bstr(text.c_str()).get());
    };
    EXPECT_EQ(converted(R"(\!*,Walls,,\!Doors\, inner,)"), "-*+5:Walls-12:Doors, inner");
    EXPECT_EQ(converted(R"(\!,end\)"), R"(+4:end\)");

    for (const std::string name : {"*", "a,b", R"(\!x)", R"(c:\)", " 3:+ "}) {
        const auto quoted = textFrom(converter, &IZrLayersConverter::QuoteLayerName, bstr(name.c_str()).get());
        EXPECT_EQ(converted(quoted + ",*"), "+" + std::to_string(name.size()) + ":" + name + "+*");
    }
}

TEST_F(PageObjects, AFontHasItsTrueSizeWhateverThePackageClaims)
{
    FakePackageReader package(FakePackageReader::Entries{{"font", std::string(40000, 'f')}});
    GVZToolkit::GVZFontResource font(&package);
    font.setHRef(u"font");
    font.setSize(10);
    std::uint32_t size = 0;
    EXPECT_EQ(attachedResource(CLSID_ZrFontResource, font)->get_Size(&size), S_OK);
    EXPECT_EQ(size, 40000U);
}

TEST_F(PageObjects, ResourcesThatAreEachOthersParentAreFreed)
{
    GVZToolkit::GVZResource first;
    GVZToolkit::GVZResource second;
    second.setObjectID(u"second");
    const auto one = attachedResource(CLSID_ZrGraphicResource, first);
    const auto other = attachedResource(CLSID_ZrImageResource, second);
    EXPECT_EQ(one->put_Parent(other.get()), S_OK);
    EXPECT_EQ(other->put_Parent(one.get()), S_OK);
    EXPECT_EQ(textFrom(one, &IZrResource::get_ParentID), "second");
}

} // namespace
