// Archives that are damaged, that lie, or that point outside themselves.

#include "hostile/Plans.h"
#include "robustness/support/Sweep.h"

#include <gmock/gmock.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace Hostile {
namespace {

using namespace Robustness;

/// The archive's own tests try every length and every bit. This step still hits each entry and both of its headers.
constexpr std::size_t kStep = 13;

class DamagedArchive : public testing::TestWithParam<Package>
{
protected:
    /// Empty when every answer is right or an error.
    std::string faultsOf(const std::string& damaged)
    {
        Answers answers = visit(m_folder.write("damaged.gvz", damaged));
        m_refusals += !isComplete(answers);
        // A damaged name makes an entry absent, and a sheet may do without a thumbnail.
        std::erase_if(answers, [](const auto& answer) {
            return answer.first.ends_with("packaged thumbnail") && answer.second == "";
        });
        return m_sound.faultsOf(answers);
    }

    void TearDown() override { EXPECT_GT(m_refusals, 0u); }

    const std::string m_bytes = GetParam().bytes();

private:
    TestSupport::TempFolder m_folder;
    PackageOnDisk m_sound{m_bytes};
    std::size_t m_refusals = 0;
};

TEST_P(DamagedArchive, CutAtAnyLengthGivesNoWrongAnswer)
{
    for (std::size_t length = 0; length < m_bytes.size(); length += kStep)
        EXPECT_EQ(faultsOf(m_bytes.substr(0, length)), "") << length;
}

TEST_P(DamagedArchive, AFlippedByteGivesNoWrongAnswer)
{
    for (std::size_t at = 0; at < m_bytes.size(); at += kStep) {
        std::string damaged = m_bytes;
        damaged[at] = static_cast<char>(~damaged[at]);
        EXPECT_EQ(faultsOf(damaged), "") << at;
    }
}

TEST_P(DamagedArchive, SizesCountsAndOffsetsThatLieGiveNoWrongAnswer)
{
    const std::pair<const char*, std::vector<std::size_t>> fieldsByRecord[] = {
        {"PK\3\4", {18, 22, 26}},     // both sizes; the lengths of the name and the extra field
        {"PK\1\2", {20, 24, 28, 42}}, // the same, and the offset
        {"PK\5\6", {8, 12, 16}},      // the counts; the size and the offset of the directory
    };
    for (const auto& [signature, fields] : fieldsByRecord) {
        for (auto record = m_bytes.find(signature); record != m_bytes.npos;
             record = m_bytes.find(signature, record + 1)) {
            for (const std::size_t field : fields) {
                for (const char lie : {'\0', '\xFF'}) {
                    EXPECT_EQ(faultsOf(std::string(m_bytes).replace(record + field, 4, 4, lie)), "")
                        << record << " + " << field << " = " << int{lie};
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(, DamagedArchive, testing::ValuesIn(kSmallPackages), testing::PrintToStringParamName());

TEST(HostileArchive, TheSizeThatADescriptorClaimsDoesNotCount)
{
    for (const Layout layout : {Layout::kClassic, Layout::kGVZX}) {
        for (const char* size : {"0", "1", "-1", "4294967295", "99999999999999999999"})
            EXPECT_EQ(outcomeOf(Plans{.drawingSize = size}.bytes(layout)), "holds 19 bytes") << size;
    }
}

TEST(HostileArchive, NamesAndEntitiesNeverReachTheFileSystem)
{
    const TestSupport::TempFolder outside;
    const std::string secret = outside.write("outside/secret", "<unclosed").name().toUTF8();
    const int watch = inotify_init1(IN_NONBLOCK);
    ASSERT_GE(inotify_add_watch(watch, (outside.path() / "outside").c_str(), IN_ALL_EVENTS), 0);
    const auto wasTouched = [watch] {
        char events[4096];
        return read(watch, events, sizeof events) > 0;
    };

    for (const Layout layout : {Layout::kClassic, Layout::kGVZX}) {
        for (const std::string& path : {secret, numbered("../", 20) + secret.substr(1), "file://" + secret}) {
            SCOPED_TRACE(path);
            EXPECT_EQ(outcomeOf(Plans{.drawingHref = path}.bytes(layout)), "holds 19 bytes");

            const std::string unlisted = "<Resources><GraphicResource role='2d streaming graphics' "
                                         "mime='application/x-k2d' href='" +
                                         path + "'/></Resources>";
            EXPECT_THAT(outcomeOf(Plans{.page = unlisted}.bytes(layout)), testing::MatchesRegex("problem: .*; holds"));

            const std::string file = " SYSTEM '" + path + "'";
            for (const std::string& type : {file, " [<!ENTITY e" + file + ">]", " [<!ENTITY % p" + file + ">%p;]"}) {
                const Plans plans{.prolog = "<!DOCTYPE Page" + type + ">", .page = "&e;"};
                EXPECT_EQ(outcomeOf(plans.bytes(layout)), "holds 19 bytes") << type;
            }
            EXPECT_FALSE(wasTouched());
        }
    }
    TestSupport::readFile(secret);
    EXPECT_TRUE(wasTouched());
    close(watch);
}

} // namespace
} // namespace Hostile
