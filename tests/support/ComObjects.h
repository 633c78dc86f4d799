#pragma once

#include "gvzcore/ansi/String.h"
#include "platform/com/Activation.h"
#include "platform/com/Bstr.h"
#include "platform/com/ComObject.h"

#include <gtest/gtest.h>

#include <string>

namespace TestSupport {

/// Fails the test when a COM object that was made during its life outlives it. Declare it before what it watches.
class ComLeakCheck
{
public:
    ComLeakCheck() = default;
    ComLeakCheck(const ComLeakCheck&) = delete;
    ComLeakCheck& operator=(const ComLeakCheck&) = delete;
    ~ComLeakCheck() { EXPECT_EQ(liveComObjects(), m_before) << "COM objects were left alive"; }

private:
    std::size_t m_before = liveComObjects();
};

/// A new object of a registered class; throws ComError without one.
template <class T>
CComPtr<T> created(const CLSID& clsid)
{
    CComPtr<T> object;
    throwIfFailed(createInstance(clsid, object));
    return object;
}

inline CComBSTR bstr(const GVZCore::GVZString& text)
{
    return CComBSTR(text.view());
}

inline std::string utf8(std::u16string_view text)
{
    return GVZCore::GVZString(text).toUTF8();
}

/// What a getter of a BSTR answers, which must succeed.
template <class Object, class Getter, class... Arguments>
std::string textFrom(const Object& object, Getter getter, Arguments... arguments)
{
    CComBSTR text;
    EXPECT_EQ(((*object).*getter)(arguments..., text.put()), S_OK);
    return utf8(text.view());
}

} // namespace TestSupport
