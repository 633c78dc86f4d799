#include "platform/windows/Registry.h"

#include "support/Descriptors.h"
#include "support/Settings.h"

#include <gmock/gmock.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using testing::ElementsAre;
using testing::IsEmpty;
using TestSupport::readFile;
using TestSupport::TempSettings;

// The draft is written and then renamed over the registry, so whatever stands at its name must be replaced, never
// written through: a link there would have the registry's text overwrite the file it points to.
TEST(Registry, ASaveReplacesWhateverStandsAtTheDraftsName)
{
    const struct
    {
        const char* planted;
        bool link;
    } cases[] = {{"a link to another file", true}, {"a draft that an earlier failure left", false}};
    for (const auto& row : cases) {
        const TempSettings settings;
        const fs::path folder = settings.path() / "evarncore";
        const fs::path other = settings.write("other", "theirs").name().toUTF8();
        if (row.link) {
            fs::create_directories(folder);
            fs::create_symlink(other, folder / "registry.new");
        } else {
            settings.write("evarncore/registry.new", "stale");
            fs::permissions(folder / "registry.new", fs::perms::all);
        }

        const HKEY key = subKey(HKEY_CURRENT_USER, R"(Software\Maker)");
        ASSERT_EQ(RegSetValue(key, "Count", {REG_DWORD, "1"}), ERROR_SUCCESS) << row.planted;
        RegistryValue value;
        EXPECT_EQ(SHRegGetValue(key, "Count", value), ERROR_SUCCESS) << row.planted;
        EXPECT_EQ(value, (RegistryValue{REG_DWORD, "1"})) << row.planted;
        EXPECT_EQ(readFile(other), "theirs") << row.planted;
        EXPECT_FALSE(fs::is_symlink(folder / "registry")) << row.planted;
        struct stat status = {};
        ASSERT_EQ(stat((folder / "registry").c_str(), &status), 0) << row.planted;
        EXPECT_EQ(status.st_mode & 0777, static_cast<mode_t>(S_IRUSR | S_IWUSR)) << row.planted;
    }
}

// A host that has closed its standard descriptors may still write to its output and read its input, on another thread
// while the registry is used: a file of the registry under one of those numbers would take what the host writes, or
// give the host its text.
TEST(Registry, KeepsItsFilesOffTheStandardDescriptorsThatTheHostHasClosed)
{
    const TempSettings settings;
    const fs::path report = settings.path() / "report";
    const auto useTheRegistry = [&] {
        for (const int standard : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO})
            close(standard);
        std::vector<TestSupport::SeenDescriptor> used;
        bool worked = false;
        {
            const TestSupport::DescriptorWatch watch;
            const HKEY key = subKey(HKEY_CURRENT_USER, R"(Software\Maker)");
            RegistryValue value;
            worked = RegSetValue(key, "Count", {REG_DWORD, "1"}) == ERROR_SUCCESS &&
                     SHRegGetValue(key, "Count", value) == ERROR_SUCCESS && value.text == "1";
            used = watch.used();
        }
        std::ofstream lines(report);
        for (const TestSupport::SeenDescriptor& seen : used)
            lines << fs::path(seen.name).filename().string() << ' ' << seen.number << '\n';
        _exit(worked && lines.flush() ? EXIT_SUCCESS : EXIT_FAILURE);
    };
    EXPECT_EXIT(useTheRegistry(), testing::ExitedWithCode(EXIT_SUCCESS), "");

    std::set<std::string> files;
    std::vector<std::string> standard;
    std::istringstream lines(readFile(report));
    std::string file;
    int number = 0;
    while (lines >> file >> number) {
        files.insert(file);
        if (number <= STDERR_FILENO)
            standard.push_back(file + " at " + std::to_string(number));
    }
    EXPECT_THAT(files, ElementsAre("evarncore", "registry", "registry.new")); // the lock, the file and the draft
    EXPECT_THAT(standard, IsEmpty());
}

// A type that the file has no tag for cannot be stored, and is refused like the absent type.
TEST(Registry, RefusesAValueOfATypeThatItCannotStore)
{
    const TempSettings settings;
    const HKEY key = subKey(HKEY_CURRENT_USER, R"(Software\Maker)");
    ASSERT_EQ(RegSetValue(key, "Kept", {REG_SZ, "kept"}), ERROR_SUCCESS);
    for (const std::uint32_t type : {std::uint32_t{REG_NONE}, 3U, 7U}) {
        EXPECT_EQ(RegSetValue(key, "Other", {static_cast<RegistryType>(type), "1"}), ERROR_INVALID_PARAMETER) << type;
        RegistryValue value;
        EXPECT_EQ(SHRegGetValue(key, "Other", value), ERROR_FILE_NOT_FOUND) << type;
        EXPECT_EQ(SHRegGetValue(key, "Kept", value), ERROR_SUCCESS) << type;
        EXPECT_EQ(value, (RegistryValue{REG_SZ, "kept"})) << type;
    }
}

} // namespace
