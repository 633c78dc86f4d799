#include "platform/windows/Registry.h"

#include "support/Settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;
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
