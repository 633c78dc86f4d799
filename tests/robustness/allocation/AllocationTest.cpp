/*
 * Makes the n-th allocation of an operation fail, for n = 1, 2, 3 and so on, and checks what the
 * failure leaves behind. A sweep's round makes its objects first, arms a FailingAllocation, runs
 * the operation, reads struck() while the guard still lives, and judges the outcome once memory is
 * to be had again or under Bookkeeping. The loop ends with the first round that asked for fewer
 * than n allocations, and that round is judged too, as a run without a failure. The string pool's
 * test keeps n at 2 and varies the text instead.
 */
#include "gvz/content/ContentFixtures.h"
#include "gvz/package/Property.h"
#include "gvzcore/StringPool.h"
#include "gvzcore/io/BufferOutputStream.h"
#include "gvzcore/paging/SqliteAdapter.h"
#include "gvzcore/xml/XMLSerializer.h"
#include "platform/windows/Registry.h"
#include "robustness/allocation/FailingAllocation.h"
#include "robustness/support/Sweep.h"
#include "support/Paging.h"
#include "support/Settings.h"

#include <algorithm>

namespace Robustness {
namespace {

using AllocationSweep = testing::TestWithParam<std::tuple<Package, Shortage>>;

// The order in the lambda matters: the answers are taken under the failure, then Bookkeeping
// exempts the judging, whose own strings would otherwise be counted and perhaps refused. An
// unstruck run has no excuse for a missing answer, so it must be complete.
TEST_P(AllocationSweep, EndsInAnErrorOrTheRightResultAndLeavesNothingBehind)
{
    const auto [small, shortage] = GetParam();
    const TestSupport::PagingSpy paging(/*pageOutLimit=*/4, /*keepLimit=*/1);
    const PackageOnDisk package(small.bytes());

    std::size_t refusedToC = 0;
    bool struck = true;
    for (std::size_t n = 1; struck; ++n) {
        // Taken anew each round, so that one leak is reported for the allocation that caused it
        // and not again for those after it.
        const std::ptrdiff_t blocks = liveBlocks();
        std::string faults = [&] {
            const FailingAllocation failure(n, shortage);
            const Answers answers = visit(package.file());
            const Bookkeeping own;
            struck = failure.struck();
            refusedToC += failure.struckC();
            return package.faultsOf(answers) + (struck || isComplete(answers) ? "" : "an error without a cause");
        }();
        // A fault already found is kept, and its text may hold a block of its own, which would
        // spoil the comparison. An empty one holds none.
        if (faults.empty() && liveBlocks() != blocks)
            faults = std::to_string(liveBlocks() - blocks) + " blocks leaked";
        EXPECT_TRUE(faults.empty()) << "allocation " << n << ": " << faults;
    }
    EXPECT_GT(refusedToC, 0U) << "the C libraries' allocations are not being reached";
}

INSTANTIATE_TEST_SUITE_P(, AllocationSweep,
                         testing::Combine(testing::ValuesIn(kSmallPackages),
                                          testing::Values(Shortage::kPassing, Shortage::kLasting)),
                         [](const auto& test) {
                             // Googletest wants these names unique and made of letters, digits and
                             // underscores, so a package's name has to keep to that. Each package
                             // gives two tests, one ending in Passing and one in Lasting.
                             return std::string(std::get<0>(test.param).name) +
                                    (std::get<1>(test.param) == Shortage::kPassing ? "Passing" : "Lasting");
                         });

TEST(AllocationInALoad, LeavesNoDescriptorOfTheRegistryOpen)
{
    // Each load reads its crash dump settings from the registry, which a host that has registered the component has.
    const TestSupport::TempSettings settings;
    ASSERT_EQ(
        RegSetValue(R"(HKEY_CURRENT_USER\Software\Brenmoor\GVZ Common\Debug)", "Enable Minidump", {REG_DWORD, "0"}),
        ERROR_SUCCESS);
    const PackageOnDisk package(drawingPackage());
    bool struck = true;
    for (std::size_t n = 1; struck; ++n) {
        {
            // The viewer is made before the guard, so n counts from the load, and it goes after
            // the guard, so closing has memory again. Only then are the package's faults asked
            // for.
            Host::Viewer viewer(package.file(), kPassword);
            const FailingAllocation failure(n, Shortage::kPassing);
            // Neither the load's result nor its failure matters here, only what is left open
            // afterwards.
            GVZCore::ignoringFailure([&] { std::ignore = viewer.sheets().front().load(); });
            struck = failure.struck();
        }
        EXPECT_EQ(package.faultsOf({}), "") << "allocation " << n;
    }
}

// The failure is placed at a fixed allocation, the second, and the pool's fill level is what
// varies from text to text.
TEST(AllocationInTheStringPool, ATextThatFailsToBePooledLeavesTheNextInItsPlace)
{
    GVZCore::GVZStringPool& pool = GVZCore::GVZStringPool::instance();
    // Each text is too long to be held without an allocation of its own. Where the pool's last block is full, its
    // first allocation is the next block, so the second, the text's, fails after the block was made: enough texts
    // meet that at some block, whatever the pool held before.
    for (int i = 0; i < 5000; ++i) {
        // The number makes each text new to the pool: 21 characters for i = 0, 24 for i = 4999.
        const GVZCore::GVZString text(std::string(20, 'p') + std::to_string(i));
        {
            // The first allocation succeeds, the second and those after it fail. An insert that
            // needs fewer than two simply succeeds.
            const FailingAllocation failure(2, Shortage::kLasting);
            try {
                pool.insert(text);
            } catch (const GVZCore::GVZMemoryException&) {
            } catch (const std::bad_alloc&) {
            }
        }
        // Asks again for the same text with memory at hand. A slot that the failed insert left
        // half made would show here as a different text.
        ASSERT_EQ(*pool.insert(text), text) << "text " << i;
    }
}

// The process's own store is open long before the sweeps above start, and seldom needs more memory.
TEST(AllocationInThePagingStore, LosesNoRecordThatWasCommitted)
{
    const std::vector<char> record(10000, 'r');
    std::size_t n = 1;
    for (bool struck = true; struck; ++n) {
        // Outside the guard's scope, since the store must outlive the failure to be read again,
        // while opening it belongs to the sweep and happens inside.
        std::optional<GVZCore::GVZSqliteAdapter> store;
        std::vector<std::int32_t> committed;
        const auto expectRecord = [&](std::int32_t key) {
            std::vector<char> bytes;
            store->load(key, bytes);
            // From here the comparison and its message are exempt. The load above is not, as this
            // also runs while the failure is armed.
            const Bookkeeping own;
            EXPECT_TRUE(bytes == record) << "allocation " << n;
        };
        {
            const FailingAllocation failure(n, Shortage::kPassing);
            GVZCore::ignoringFailure([&] {
                store.emplace();
                for (int batch = 0; batch < 3; ++batch) {
                    store->begin();
                    const std::int32_t key = store->save(record, GVZCore::kNoArchiveKey);
                    store->commit();
                    // Reached only when commit() has returned, so a batch that failed earlier is
                    // not expected back. The key is noted before the record is read, so that a
                    // read that fails under the shortage is repeated below.
                    committed.push_back(key);
                    expectRecord(key);
                }
            });
            struck = failure.struck();
        }
        // With memory back, a load that throws fails the test. If the store was never opened, the
        // list is empty and the store is not touched.
        std::ranges::for_each(committed, expectRecord);
    }
    // n ends one above the number of rounds, so 51 is the least that passes: 49 rounds that were
    // struck and a last one that was not.
    EXPECT_GT(n, 50U) << "SQLite's allocations are not being reached";
}

// The record is saved but not yet committed when the read fails. The batch must still be open to
// commit, and the record must come through whole.
TEST(AllocationInThePagingStore, AFailedReadInABatchLosesNoRecordOfIt)
{
    const std::vector<char> record(10000, 'r');
    bool struck = true;
    for (std::size_t n = 1; struck; ++n) {
        GVZCore::GVZSqliteAdapter store;
        store.begin();
        const std::int32_t key = store.save(record, GVZCore::kNoArchiveKey);
        {
            const FailingAllocation failure(n, Shortage::kPassing);
            GVZCore::ignoringFailure([&] {
                std::vector<char> bytes;
                store.load(key, bytes);
            });
            struck = failure.struck();
        }
        store.commit();

        std::vector<char> bytes;
        // A read that throws leaves the bytes unequal to the record, and so is reported with its
        // allocation.
        GVZCore::ignoringFailure([&] { store.load(key, bytes); });
        EXPECT_TRUE(bytes == record) << "allocation " << n;
    }
}

// The property has two owners when its main one is to be replaced. If that fails, the first must
// still be the owner and have heard nothing; if it succeeds, it has heard exactly once.
TEST(AllocationInAProperty, AnOwnerHearsOfNoChangeThatFails)
{
    struct Listening : GVZCore::GVZOwner
    {
        // Counting allocates nothing, so the listener does not shift n.
        void notifyOwnerChanged(GVZCore::IGVZOwnable& /*ownable*/) override { ++heard; }
        int heard = 0;
    };
    bool struck = true;
    for (std::size_t n = 1; struck; ++n) {
        Listening first, second, further;
        GVZToolkit::GVZProperty property(u"name", u"value", u"category");
        property.own(first);
        property.addOwner(further);
        bool changed = false;
        {
            const FailingAllocation failure(n, Shortage::kPassing);
            GVZCore::ignoringFailure([&] {
                property.own(second);
                changed = true;
            });
            struck = failure.struck();
        }
        EXPECT_EQ(first.heard, changed ? 1 : 0) << "allocation " << n;
        EXPECT_EQ(property.owner(), changed ? &second : &first) << "allocation " << n;
    }
}

TEST(AllocationInAContent, AFailedLoadLeavesWhatAnEarlierOneReadAndTheReaderAsItWas)
{
    const std::string entity = "<Entities><Entity id='e'/></Entities>";
    bool struck = true;
    for (std::size_t n = 1; struck; ++n) {
        // The first document fails after it has filed an object; the second one reads well, and then takes that in.
        ContentTest::Library library(entity +
                                     "<Objects><Object id='kept' entityRef='e'/><Object id='bad' entityRef='x'/>"
                                     "</Objects>");
        // Fails on 'bad', whose entity x does not exist, after 'kept' was filed. The pointer taken
        // next is what later lookups are compared with.
        GVZCore::ignoringFailure([&] { library.content.load(); });
        const GVZToolkit::GVZContentElement* kept = library.content.getElement(u"kept");
        ASSERT_NE(kept, nullptr);
        library.setDocument("<Entities><Entity id='f'/></Entities><Objects><Object id='o' entityRef='f'/></Objects>");

        bool loaded = false;
        {
            const FailingAllocation failure(n, Shortage::kPassing);
            GVZCore::ignoringFailure([&] {
                using Reader = GVZToolkit::GVZContentReader;
                // Asks for less than everything, so that flags left at this narrower choice differ
                // from the kProvideAll expected below, whether the load failed or not.
                library.content.load(nullptr, Reader::kProvideEntities | Reader::kProvideObjects);
                loaded = true;
            });
            struck = failure.struck();
        }
        EXPECT_EQ(library.content.isLoaded(), loaded) << "allocation " << n;
        EXPECT_EQ(library.content.providerFlags(), GVZToolkit::GVZContentReader::kProvideAll) << "allocation " << n;
        // The second document has no 'kept', so this very object can only come from the first
        // load.
        EXPECT_EQ(library.content.getElement(u"kept"), kept) << "allocation " << n;
        EXPECT_EQ(library.content.objects().lookup(u"kept"), kept) << "allocation " << n;
        // 'o' is found exactly when the load went through: a failed one must not leave part of its
        // document.
        EXPECT_EQ(library.content.getElement(u"o") != nullptr, loaded) << "allocation " << n;
    }
}

// Overwrites a record of 10 bytes with one of 10000 and lets that fail. Either content may be
// under the key afterwards, but no mixture.
TEST(AllocationInThePagingStore, AFailedSaveLeavesNothingForTheNextOne)
{
    const std::vector<char> small(10, 'a');
    const std::vector<char> large(10000, 'b');
    const std::vector<char> next(20, 'c');
    bool struck = true;
    for (std::size_t n = 1; struck; ++n) {
        GVZCore::GVZSqliteAdapter store;
        const std::int32_t key = store.save(small, GVZCore::kNoArchiveKey);
        {
            // The larger record needs more room than the store kept from the first.
            const FailingAllocation failure(n, Shortage::kPassing);
            GVZCore::ignoringFailure([&] { store.save(large, key); });
            struck = failure.struck();
        }
        // At 20 bytes this is longer than the first record and far shorter than the failed one, so
        // remains of either would show in its length or its letters.
        const std::int32_t other = store.save(next, GVZCore::kNoArchiveKey);

        std::vector<char> bytes;
        store.load(key, bytes);
        EXPECT_TRUE(bytes == small || bytes == large) << "allocation " << n;
        store.load(other, bytes);
        EXPECT_TRUE(bytes == next) << "allocation " << n;
    }
}

TEST(AllocationInAWriter, ANameBeyondASCIIIsNeverRefusedForWantOfMemory)
{
    bool struck = true;
    for (std::size_t n = 1; struck; ++n) {
        GVZCore::GVZUUID identifiers;
        GVZCore::GVZBufferOutputStream output;
        GVZCore::GVZXMLSerializer xml(identifiers);
        xml.attach(output);
        const GVZCore::GVZString name = u"\u4E00";
        // Declared last, so that the name and the serializer are made before counting starts.
        const FailingAllocation failure(n, Shortage::kPassing);
        // Running out of memory may fail the write, but only as what it is.
        try {
            xml.startElement(name);
        } catch (const GVZCore::GVZInvalidArgumentException&) {
            ADD_FAILURE() << "allocation " << n << " refused the name";
        } catch (const std::bad_alloc&) {
            // Want of memory is an honest answer only if an allocation was in fact reached.
            EXPECT_TRUE(failure.struck());
        } catch (const GVZCore::GVZMemoryException&) {
            EXPECT_TRUE(failure.struck());
        }
        struck = failure.struck();
    }
}

} // namespace
} // namespace Robustness
