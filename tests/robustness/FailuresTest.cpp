/*
 * Makes file transfers and paging saves fail one after another while a package is visited, and
 * accepts an error or the right answer but no wrong one. The last test also checks that answers
 * missing under a full store can be had once it has room again.
 */
#include "robustness/support/Sweep.h"
#include "support/Paging.h"

namespace Robustness {
namespace {

using TestSupport::PagingSpy;

struct Failures : testing::TestWithParam<Package>
{
    // Declared first, so that it counts the saves made while the package is built; a test below
    // takes its number of rounds from them.
    PagingSpy paging{/*pageOutLimit=*/1, /*keepLimit=*/0};
    PackageOnDisk package{GetParam().bytes()};
};

TEST_P(Failures, OfEachFileReadAndWriteEndInAnErrorOrTheRightResult)
{
    std::size_t runs = 0;
    for (const FileTransfer kind : {FileTransfer::kRead, FileTransfer::kWrite}) {
        for (std::size_t n = 1;; ++n, ++runs) {
            const TestSupport::FailingFileTransfer failure(kind, n);
            EXPECT_EQ(package.faultsOf(visit(package.file())), "")
                << (kind == FileTransfer::kRead ? "read " : "write ") << n;
            // When the nth transfer never came, all have had their turn. With 4 reads, rounds 1 to
            // 4 fail and round 5 runs undisturbed and ends the loop.
            if (!failure.struck())
                break;
        }
    }
    EXPECT_GT(runs, 5U);
}

TEST_P(Failures, OfThePagingStoreEndInAnErrorOrTheRightResult)
{
    const std::size_t saves = paging.saves;
    ASSERT_GT(saves, 0U);
    for (std::size_t allowed = 0; allowed < saves; ++allowed) {
        // The limit is a running total: after 12 saves, allowing 3 more means 15.
        paging.savesAllowed = paging.saves + allowed;
        EXPECT_EQ(package.faultsOf(visit(package.file())), "") << "after " << allowed << " saves";
    }
    paging.savesAllowed = PagingSpy::kUnlimited;
}

TEST_P(Failures, OfThePagingStoreLoseNoProperty)
{
    // Each round lets the store take one record more before it fills up, until all that was asked for has fitted.
    for (std::size_t allowed = 0, full = true; full; ++allowed) {
        SCOPED_TRACE(allowed);
        Host::Viewer viewer(package.file(), kPassword);
        Host::Sheet& sheet = viewer.sheets().front();
        // Loading has unlimited room, so the store can fill up during the questions alone.
        ASSERT_TRUE(SUCCEEDED(sheet.load()));

        Answers answers;
        paging.savesAllowed = paging.saves + allowed;
        askLoadedSheet(sheet, answers);
        EXPECT_EQ(wrongAnswers(answers, package.right()), "");
        full = !isComplete(answers);

        paging.savesAllowed = PagingSpy::kUnlimited;
        // The same sheet is asked again, so a refused save must not have cost it the property.
        askLoadedSheet(sheet, answers);
        ASSERT_TRUE(isComplete(answers)) << testing::PrintToString(answers);
        EXPECT_EQ(wrongAnswers(answers, package.right()), "");
    }
}

INSTANTIATE_TEST_SUITE_P(, Failures, testing::ValuesIn(kSmallPackages), testing::PrintToStringParamName());

} // namespace
} // namespace Robustness
