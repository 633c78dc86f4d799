#include "support/Crash.h"

#include "evarncore/crash/Minidump.h"
#include "gvzcore/ansi/String.h"
#include "robustness/allocation/FailingAllocation.h"
#include "support/Settings.h"

#include <gtest/gtest.h>

#include <string>

namespace Robustness {
namespace {

/// A fault inside one of our libraries, at an address that no object has. In this program the executable defines the
/// allocator, and a fault in the allocator's code ends the process after its dump.
__attribute__((noinline)) void faultInALibrary()
{
    const auto* const unmapped = reinterpret_cast<const GVZCore::GVZString*>(64); // NOLINT(performance-no-int-to-ptr)
    static_cast<void>(unmapped->toUTF8());
}

TEST(AllocationInTheCrashTranslator, AFaultIsStillThrownWhenTheDumpCannotBeMadeReady)
{
    if (!TestSupport::kFaultsCanBeTranslated)
        GTEST_SKIP();
    // Dumps are off: where they are on, loading DbgHelp as an allocation fails leaks in the C library's loader.
    const TestSupport::TempSettings settings;
    ASSERT_EQ(
        RegSetValue(R"(HKEY_CURRENT_USER\Software\Brenmoor\GVZ Common\Debug)", "Enable Minidump", {REG_DWORD, "0"}), 0);

    bool struck = true;
    std::size_t n = 1;
    for (; struck; ++n) {
        // Each short enough to be held without an allocation, which would fail.
        std::string outcome = "not thrown";
        {
            const FailingAllocation failure(n, Shortage::kLasting);
            try {
                const MiniDump::ScopedTranslator translator;
                faultInALibrary();
            } catch (const Minidump_Exception& caught) {
                outcome = caught.code == EXCEPTION_ACCESS_VIOLATION ? "translated" : "other code";
            } catch (...) {
                outcome = "escaped";
            }
            struck = failure.struck();
        }
        EXPECT_EQ(outcome, "translated") << "allocation " << n;
    }
    EXPECT_GT(n, 3U) << "making the dump ready allocates nothing";
}

} // namespace
} // namespace Robustness
