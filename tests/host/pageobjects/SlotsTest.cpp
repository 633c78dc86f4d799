/*
 * Pins the position of selected operations in the virtual tables of the page object interfaces. A
 * host that calls through a table by position depends on these numbers, so declaring an operation
 * earlier, later or in between breaks it even though everything still compiles. slotsOf() turns
 * member pointers into slot numbers, and the test compares them with the expected ones, interface
 * by interface.
 */
#include "pageobjects/Collection.h"
#include "pageobjects/Font.h"
#include "pageobjects/Layer.h"
#include "pageobjects/Link.h"
#include "pageobjects/ObjectNode.h"
#include "pageobjects/PageView.h"
#include "pageobjects/Paper.h"
#include "pageobjects/Property.h"
#include "pageobjects/Resource.h"
#include "pageobjects/SceneHost.h"

#include <gmock/gmock.h>

#include <array>
#include <bit>

namespace {

using testing::ElementsAre;

/// In the Itanium C++ ABI, a pointer to a virtual member starts with its offset in the table, at most one more.
template <class... Operations>
auto slotsOf(Operations... operations)
{
    // Such a pointer fills two words, of which the first holds the offset in bytes. The division
    // also drops the possible extra one: with pointers of 8 bytes, slot 7 is stored as 56 or 57,
    // and both give 7.
    return std::array{std::bit_cast<std::array<std::size_t, 2>>(operations)[0] / sizeof(void*)...};
}

TEST(PageObjectInterfaces, OperationsSitInTheSlotsThatTheHostExpects)
{
    using C = IZrCollection;
    // Slots count from 0. In COM, IUnknown takes 0 to 2, with Release last, and IDispatch takes 3
    // to 6, which leaves 7 for the first operation after them. A jump such as 9 to 11 is an entry
    // that is not checked here.
    EXPECT_THAT(slotsOf(&C::Release, &C::get_Count, &C::get_Item, &C::get_Key, &C::get_Index, &C::get_Keyed,
                        &C::put_Keyed, &C::Add, &C::Remove, &C::Find),
                ElementsAre(2, 7, 8, 9, 11, 12, 13, 14, 15, 18));
    // One list may mix interfaces, as each number counts within the table of the interface that
    // declares the operation.
    EXPECT_THAT(slotsOf(&IZrPaper::get_Color, &IZrPaperColor::put_Color, &IZrPaperColor::put_Delivered,
                        &IZrPaperColor::get_OwnColor, &IZrPaperSetup::SetPackagePaper),
                ElementsAre(8, 4, 6, 8, 3));
    using V = IZrPageView2;
    EXPECT_THAT(slotsOf(&V::get_X1, &V::get_Y2, &V::get_Name, &V::get_Kind, &V::Set, &V::Refresh),
                ElementsAre(7, 10, 11, 12, 13, 14));
    EXPECT_THAT(slotsOf(&IZrPageLayer::get_Name, &IZrPageLayer::get_Visible, &IZrPageLayer2::put_Visible,
                        &IZrLayersConverter::ToSceneExpression, &IZrLayersConverter::QuoteLayerName),
                ElementsAre(7, 8, 9, 13, 16));
    using R = IZrResource;
    EXPECT_THAT(slotsOf(&R::get_MimeType, &R::get_ObjectID, &R::get_Role, &R::get_Size, &R::get_Stream, &R::put_Parent,
                        &R::get_PackageResource, &R::put_PackageResource),
                ElementsAre(4, 5, 6, 7, 8, 11, 12, 13));
    EXPECT_THAT(slotsOf(&IZrFontResource::get_CanonicalName, &IZrFontResource::get_Request, &IZrFont::put_Name,
                        &IZrFont::put_Value, &IZrGraphicResource::put_TransformMode),
                ElementsAre(3, 7, 8, 10, 18));
    using N = IZrPageObjectNode3;
    EXPECT_THAT(slotsOf(&N::get_Extent, &N::put_Flag, &N::ShowStatusMark, &N::HideStatusMark,
                        &N::PrepareFillForColorSwap, &N::PrepareForGreyScale),
                ElementsAre(9, 13, 15, 16, 17, 18));
    EXPECT_THAT(slotsOf(&IZrExtent::get_X1, &IZrExtent::get_Y2, &IZrHighlight::put_Highlighted, &IZrPageLink::Show,
                        &IZrPageLink::Hide),
                ElementsAre(7, 10, 11, 11, 12));
    using P = IZrProperty;
    EXPECT_THAT(slotsOf(&P::get_Name, &P::get_Value, &P::get_Type, &P::get_Units, &P::get_Category),
                ElementsAre(7, 9, 11, 13, 15));
    EXPECT_THAT(slotsOf(&IZrSceneHost::get_ToolkitProvider, &ZrToolkitProvider::getClassFactory), ElementsAre(35, 9));
}

} // namespace
