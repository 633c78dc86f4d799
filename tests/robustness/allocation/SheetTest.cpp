#include "evarncore/ZrEVarnSection.h"
#include "robustness/allocation/FailingAllocation.h"
#include "support/Expectations.h"

namespace Robustness {
namespace {

TEST(AllocationInASheet, AnOperationWithoutAResultCodeThrows)
{
    const std::unique_ptr<ZrEVarnSection> sheet(ZrEVarnSection::create(false));
    const auto withoutMemory = [](auto operation) {
        return TestSupport::thrownBy([&] {
            const FailingAllocation failure(1, Shortage::kPassing);
            operation();
        });
    };

    constexpr char kNoTree[] =
        "GVZMemoryException: Unable to create an InstanceTree or unable to create an ObjectDefinitionFilter";
    EXPECT_EQ(withoutMemory([&] { sheet->createStandardInstanceTree(); }), kNoTree);
    EXPECT_EQ(withoutMemory([&] { sheet->createMarkupInstanceTree(); }), kNoTree);

    const GVZCore::GVZString parameter = u"instance,plan,1";
    std::set<ObjectFramework::Observable*> found;
    EXPECT_EQ(withoutMemory([&] { sheet->findObservablesFromParam(&parameter, &found); }),
              "GVZMemoryException: Out of memory allocating param buffer.");
}

} // namespace
} // namespace Robustness
