#pragma once

#include "gvzcore/Exception.h"
#include "gvzcore/ansi/String.h"

#include <gmock/gmock.h>

#include <ostream>
#include <string>

namespace GVZCore {
void PrintTo(const GVZString& text, std::ostream* out);
}

namespace TestSupport {

/// What `action` throws, as "GVZIOException: Buffer full", or "nothing". Suits a table of cases:
///
///     EXPECT_EQ(thrownBy([&] { stream.write("x", 1); }), "GVZIOException: Buffer full");
template <class Action>
std::string thrownBy(Action&& action)
{
    try {
        action();
    } catch (const GVZCore::GVZException& failure) {
        return (GVZCore::GVZString(failure.type()) + u": " + failure.message()).toUTF8();
    }
    return "nothing";
}

} // namespace TestSupport
