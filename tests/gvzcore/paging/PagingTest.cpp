#include "support/Paging.h"

#include "gvzcore/paging/Proxy.h"
#include "gvzcore/paging/SqliteAdapter.h"
#include "support/Expectations.h"

#include <sys/resource.h>

#include <csignal>
#include <deque>
#include <string>

using namespace GVZCore;
using namespace TestSupport;

namespace {

struct TextArchive
{
    static std::int32_t save(GVZOutputAdapter& store, const std::string& text, std::int32_t key)
    {
        return store.save({text.begin(), text.end()}, key);
    }
    static void load(GVZInputAdapter& store, std::int32_t key, std::string& text)
    {
        std::vector<char> bytes;
        store.load(key, bytes);
        text.assign(bytes.begin(), bytes.end());
    }
};

class PagedText : public GVZProxy<std::string, TextArchive>
{
public:
    PagedText() = default;
    explicit PagedText(const std::string& text) { set(text); }

    void set(const std::string& text)
    {
        write([&](std::string& content) { content = text; });
    }
    std::string get() const
    {
        return read([](const std::string& content) { return content; });
    }
};

/// Texts that each say their own position.
struct NumberedTexts : std::deque<PagedText>
{
    static std::string textAt(std::size_t index) { return std::to_string(index) + std::string(200, '.'); }

    void growTo(std::size_t count)
    {
        while (size() < count)
            emplace_back(textAt(size()));
    }
    void expectIntact() const
    {
        for (std::size_t i = 0; i < size(); ++i)
            ASSERT_EQ((*this)[i].get(), textAt(i));
    }
};

/// While it lives, no file of the process grows beyond a size.
class FullDisk
{
public:
    explicit FullDisk(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_before);
        const rlimit limit{bytes, m_before.rlim_max};
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FullDisk()
    {
        setrlimit(RLIMIT_FSIZE, &m_before);
        std::signal(SIGXFSZ, m_handler);
    }

private:
    rlimit m_before{};
    void (*m_handler)(int) = std::signal(SIGXFSZ, SIG_IGN);
};

std::size_t inMemory()
{
    return GVZMemoryManager::instance().usedCount();
}

} // namespace

TEST(SqliteAdapter, KeepsWhatWasLastCommittedUnderEachKey)
{
    GVZSqliteAdapter store;
    std::vector<char> bytes{'?'};
    const std::int32_t first = store.save({'a', '\0', 'b'}, kNoArchiveKey);
    const std::int32_t second = store.save({}, kNoArchiveKey);
    EXPECT_EQ(second, first + 1);
    store.load(second, bytes);
    EXPECT_THAT(bytes, testing::IsEmpty());

    store.begin();
    EXPECT_EQ(store.save({'c'}, second), second);
    store.commit();
    store.begin();
    store.save({'d'}, first);
    const std::int32_t dropped = store.save({'e'}, kNoArchiveKey);
    store.rollback();

    store.load(first, bytes);
    EXPECT_THAT(bytes, testing::ElementsAre('a', '\0', 'b'));
    store.load(second, bytes);
    EXPECT_THAT(bytes, testing::ElementsAre('c'));
    EXPECT_EQ(thrownBy([&] { store.load(dropped, bytes); }), "GVZIOException: Move cursor failed");
}

TEST(SqliteAdapter, ASaveThatFailsLeavesTheDiscardedKeyForTheNextNewRecord)
{
    GVZSqliteAdapter store;
    const std::int32_t discarded = store.save({'a'}, kNoArchiveKey);
    store.discard(discarded);
    {
        // Far more than the database keeps in memory, so that it has to be written to the full disk.
        const FullDisk disk(rlim_t{1} << 20);
        EXPECT_EQ(thrownBy([&] { store.save(std::vector<char>(std::size_t{16} << 20, 'b'), kNoArchiveKey); }),
                  "GVZIOException: Insertion failed");
    }
    EXPECT_EQ(store.save({'c'}, kNoArchiveKey), discarded);
}

TEST(SqliteAdapter, KeepsOrDropsABatchWholeHoweverManyRecordsItHolds)
{
    GVZSqliteAdapter store;
    const auto recordOf = [](std::size_t i, char mark) { return std::vector<char>(i % 70, mark); };
    std::vector<char> bytes;

    // More than several statements' worth, and not a whole number of them.
    std::vector<std::int32_t> keys;
    store.begin();
    for (std::size_t i = 0; i < 150; ++i) {
        keys.push_back(store.save(recordOf(i, 'a'), kNoArchiveKey));
        if (i == 100) {
            store.load(keys[95], bytes); // what the batch has saved so far is there to be read
            EXPECT_EQ(bytes, recordOf(95, 'a'));
        }
    }
    store.commit();

    store.begin();
    for (std::size_t i = 0; i < 150; i += 2)
        store.save(recordOf(i, 'b'), keys[i]);
    const std::int32_t dropped = store.save({'c'}, kNoArchiveKey);
    for (const std::size_t i : {std::size_t{0}, std::size_t{148}}) { // written in the batch, and still waiting
        store.load(keys[i], bytes);
        EXPECT_EQ(bytes, recordOf(i, 'b')) << i;
    }
    store.rollback();

    for (std::size_t i = 0; i < keys.size(); ++i) {
        store.load(keys[i], bytes);
        ASSERT_EQ(bytes, recordOf(i, 'a')) << i;
    }
    EXPECT_EQ(thrownBy([&] { store.load(dropped, bytes); }), "GVZIOException: Move cursor failed");
}

TEST(Paging, MovesOutTheLeastRecentlyUsedOncePastTheLimit)
{
    NumberedTexts texts;
    texts.growTo(4095);
    EXPECT_EQ(inMemory(), 4095U);

    texts[0].get();
    texts.growTo(4096);
    EXPECT_EQ(inMemory(), 410U);
    EXPECT_TRUE(texts[0].isPagedIn());
    EXPECT_FALSE(texts[1].isPagedIn());
    EXPECT_FALSE(texts[3686].isPagedIn());
    EXPECT_TRUE(texts[3687].isPagedIn());

    texts.expectIntact();
    texts.clear();
    EXPECT_EQ(inMemory(), 0U);
}

/// Stamps wrap: one given before the counter went round to where it stands now is older than any given since,
/// whether the counter has passed half its range meanwhile or only zero.
TEST(Paging, TakesStampsFromBeforeTheCounterWentRoundAsTheOldest)
{
    GVZMemoryManager& manager = GVZMemoryManager::instance();
    for (const std::uint32_t before : {0x7FFFFFF0u, 0xFFFFFFF0u}) {
        SCOPED_TRACE(before);
        PagingSpy store(3, 1);
        NumberedTexts texts;
        texts.growTo(4);
        {
            const auto lock = manager.lock();
            ASSERT_LT(manager.nextAccessStamp(), 0x7FFFFFF0u);
            std::uint32_t stamp = before;
            // All but the newest, which heads the list.
            for (GVZMemoryManager::tRecord* record = manager.usedRecords()->next; record; record = record->next)
                record->accessStamp = stamp++;
        }
        texts.growTo(5);
        EXPECT_TRUE(texts[3].isPagedIn());
        for (std::size_t i = 0; i < 3; ++i)
            EXPECT_FALSE(texts[i].isPagedIn()) << i;
        texts.expectIntact();
    }
}

TEST(Paging, WritesOnlyWhatChangedAndUnderTheSameKey)
{
    PagingSpy store(0, 0);
    const auto evictOthers = [] { PagedText().get(); };
    PagedText text("one");
    evictOthers();
    const std::int32_t key = store.lastKey;

    EXPECT_EQ(text.get(), "one");
    evictOthers();
    EXPECT_FALSE(text.isPagedIn());
    EXPECT_EQ(store.saves, 1U);

    text.set("two");
    evictOthers();
    EXPECT_EQ(store.saves, 2U);
    EXPECT_EQ(store.lastKey, key);

    PagedText copy(text);
    EXPECT_EQ(copy.get(), "two");
    copy.set("three");
    EXPECT_EQ(text.get(), "two");
    EXPECT_EQ(copy.get(), "three");

    const PagedText untouched;
    EXPECT_FALSE(PagedText(untouched).isPagedIn());
}

TEST(Paging, ABatchThatFailsLosesNothing)
{
    for (const bool atCommit : {false, true}) {
        PagingSpy store(20, 5);
        NumberedTexts texts;
        texts.growTo(21);

        store.failCommits = atCommit;
        store.savesAllowed = atCommit ? PagingSpy::kUnlimited : 7;
        EXPECT_EQ(thrownBy([&] { texts.growTo(22); }), "GVZIOException: Insertion failed");
        EXPECT_EQ(inMemory(), 21U);

        store.failCommits = false;
        store.savesAllowed = PagingSpy::kUnlimited;
        texts.growTo(22);
        EXPECT_EQ(store.commits, 1U);
        EXPECT_EQ(inMemory(), 6U);
        texts.expectIntact();
    }
}

TEST(Paging, AFullDiskLosesNothing)
{
    NumberedTexts texts;
    {
        const FullDisk disk(rlim_t{3} << 20);
        EXPECT_EQ(thrownBy([&] { texts.growTo(100'000); }), "GVZIOException: Insertion failed");
        EXPECT_EQ(thrownBy([&] { texts.growTo(100'000); }), "GVZIOException: Insertion failed");
    }
    texts.expectIntact();
}

/// A viewer builds and drops models for as long as it runs: what the store holds of a dropped object makes room for
/// what comes later, so that the store is as large as the most that it holds at once, not as all that it ever held.
TEST(Paging, AStoreThatObjectsLeaveStaysAsLargeAsWhatItHoldsAtOnce)
{
    // A store of its own, so that what other tests left in theirs takes no room.
    struct OwnStore
    {
        OwnStore()
        {
            strategy.setPageOutLimit(100);
            strategy.setKeepLimit(10);
            GVZMemoryManager::instance().attachStrategy(strategy);
        }
        ~OwnStore() { GVZMemoryManager::instance().attachStrategy(previous); }

        GVZPagingStrategyBase& previous = GVZMemoryManager::instance().strategy();
        GVZSqliteAdapter adapter;
        GVZNruStrategy strategy{adapter};
    } const store;
    const FullDisk disk(rlim_t{4} << 20);

    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        NumberedTexts texts;
        ASSERT_EQ(thrownBy([&] { texts.growTo(5'000); }), "nothing");
        texts.expectIntact();
    }
}
