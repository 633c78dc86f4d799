#include "platform/com/Activation.h"
#include "platform/com/ComObject.h"
#include "support/ComObjects.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>
#include <vector>

namespace {

using namespace TestSupport;

constexpr CLSID kClass = guidOf("{01234567-89AB-CDEF-0A1B-2C3D4E5F6071}");
static_assert(kClass == GUID{0x01234567, 0x89AB, 0xCDEF, {0x0A, 0x1B, 0x2C, 0x3D, 0x4E, 0x5F, 0x60, 0x71}});

struct IFirst : IDispatch
{
    COM_INTERFACE(IFirst, IDispatch, "{00000001-0000-0000-0000-000000000000}");
};

struct ISecond : IDispatch
{
    COM_INTERFACE(ISecond, IDispatch, "{00000002-0000-0000-0000-000000000000}");
};

struct Thing final : ComObject<IFirst, ISecond>
{};

TEST(ComObject, HasOneIdentityBehindAllItsInterfaces)
{
    const ComLeakCheck leaks;
    const CComPtr<IFirst> first = makeComObject<Thing>();
    const auto second = first.as<ISecond>();
    ASSERT_TRUE(second);
    EXPECT_NE(static_cast<void*>(first.get()), second.get());
    EXPECT_EQ(second.as<IUnknown>(), first.as<IUnknown>());
    EXPECT_EQ(second.as<IDispatch>().get(), first.get());

    void* other = &other;
    EXPECT_EQ(first->QueryInterface(IStream::kIID, &other), E_NOINTERFACE);
    EXPECT_EQ(other, nullptr);
}

TEST(ComObject, LivesExactlyAsLongAsItsReferencesFromAnyThread)
{
    const std::size_t before = liveComObjects();
    CComPtr<IFirst> object = makeComObject<Thing>();
    {
        std::vector<std::jthread> threads;
        for (int i = 0; i < 4; ++i) {
            threads.emplace_back([object] {
                for (int n = 0; n < 10000; ++n)
                    object.as<ISecond>();
            });
        }
    }
    EXPECT_EQ(liveComObjects(), before + 1);
    object.reset();
    EXPECT_EQ(liveComObjects(), before);
}

TEST(ComPtr, AssigningToAnOutPointerReleasesWhatItHeld)
{
    const ComLeakCheck leaks;
    const CComPtr<IFirst> object = makeComObject<Thing>();
    IDispatch* out = CComPtr<IFirst>(makeComObject<Thing>()).detach();
    object.assignTo(&out);
    object.assignTo(&out);
    EXPECT_EQ(out, object.get());
    EXPECT_EQ(out->Release(), 1U);
}

TEST(Activation, TheLatestRegistrationServesUntilItEnds)
{
    const ComLeakCheck leaks;
    CComPtr<ISecond> object;
    EXPECT_EQ(createInstance(kClass, object), REGDB_E_CLASSNOTREG);

    const ClassRegistration served(kClass, [] { return makeComObject<Thing>().as<IUnknown>(); });
    const std::pair<ClassRegistration::Factory, HRESULT> failures[] = {
        {[] { return nullptr; }, E_OUTOFMEMORY},
        {[]() -> CComPtr<IUnknown> { throw std::bad_alloc(); }, E_OUTOFMEMORY},
        {[]() -> CComPtr<IUnknown> { throw ComError(E_ABORT); }, E_ABORT},
        {[]() -> CComPtr<IUnknown> { throw std::runtime_error("other"); }, E_FAIL},
    };
    for (const auto& [factory, result] : failures) {
        EXPECT_EQ(createInstance(kClass, object), S_OK);
        const ClassRegistration failing(kClass, factory);
        EXPECT_EQ(createInstance(kClass, object), result);
        EXPECT_FALSE(object);
    }

    CComPtr<IStream> notOffered;
    EXPECT_EQ(createInstance(kClass, notOffered), E_NOINTERFACE);
}

} // namespace
