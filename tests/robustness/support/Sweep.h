#pragma once

#include "platform/com/ComObject.h"
#include "robustness/support/Packages.h"
#include "robustness/support/Visit.h"
#include "support/Files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace Robustness {

/// What the process holds that a closed package must have given back.
inline std::string holdings(const TestSupport::TempFolder& folder)
{
    // Once the paging store outgrows its cache, SQLite keeps one unlinked file for as long as the process lives.
    const auto isNoPagingStore = [](const std::filesystem::path& descriptor) {
        std::error_code closed;
        return !read_symlink(descriptor, closed).filename().string().starts_with("etilqs_");
    };
    return std::to_string(
               std::ranges::count_if(std::filesystem::directory_iterator("/proc/self/fd"), isNoPagingStore)) +
           " descriptors, " + std::to_string(liveComObjects()) + " COM objects, " +
           std::to_string(folder.temporaryFiles().size()) + " temporary files";
}

/// A package on disk, with the answers of a visit that nothing disturbed.
class PackageOnDisk
{
public:
    explicit PackageOnDisk(const std::string& bytes) : m_file(m_folder.write("package.gvz", bytes))
    {
        EXPECT_TRUE(isComplete(m_right)) << testing::PrintToString(m_right);
    }

    const GVZCore::GVZFile& file() const noexcept { return m_file; }
    const Answers& right() const noexcept { return m_right; }

    /// Empty when each answer is right or an error, and the package has left nothing behind.
    std::string faultsOf(const Answers& answers) const
    {
        const std::string now = holdings(m_folder);
        return wrongAnswers(answers, m_right) + (now == m_holdings ? "" : now + " instead of " + m_holdings);
    }

private:
    TestSupport::TempFolder m_folder;
    GVZCore::GVZFile m_file;
    std::string m_holdings = holdings(m_folder);
    Answers m_right = visit(m_file);
};

} // namespace Robustness
