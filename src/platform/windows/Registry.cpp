#include "platform/windows/Registry.h"

#include "platform/windows/Descriptors.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>

namespace {

namespace fs = std::filesystem;

/// Lower case for ASCII letters alone, whatever the C locale, which is the host's.
char asciiLower(char c) noexcept
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

struct IgnoringCase
{
    using is_transparent = void;

    bool operator()(std::string_view a, std::string_view b) const noexcept
    {
        return std::ranges::lexicographical_compare(a, b, {}, asciiLower, asciiLower);
    }
};

using Values = std::map<std::string, RegistryValue, IgnoringCase>;
using Keys = std::map<HKEY, Values, IgnoringCase>;

struct TypeTag
{
    RegistryType type;
    std::string_view tag;
};
constexpr std::array<TypeTag, 3> kTypeTags{{{REG_SZ, "sz:"}, {REG_EXPAND_SZ, "expand_sz:"}, {REG_DWORD, "dword:"}}};

/// Empty when the user has no configuration folder. A folder that is not absolute would be looked for in whatever the
/// working folder is.
fs::path registryFile()
{
    if (const char* folder = std::getenv("XDG_CONFIG_HOME"); folder && *folder == '/')
        return fs::path(folder) / "evarncore/registry";
    const char* home = std::getenv("HOME");
    return home && *home == '/' ? fs::path(home) / ".config/evarncore/registry" : fs::path();
}

Values& create(Keys& keys, const HKEY& key)
{
    for (std::size_t end = key.find('\\'); end != HKEY::npos; end = key.find('\\', end + 1))
        keys[key.substr(0, end)];
    return keys[key];
}

/// The keys below `key`, which sort together: "]" is the character after the separator.
auto descendants(Keys& keys, const HKEY& key)
{
    return std::ranges::subrange(keys.lower_bound(key + '\\'), keys.lower_bound(key + ']'));
}

/// Lines that mean nothing are passed over.
Keys load()
{
    Keys keys;
    Values* values = nullptr;
    std::istringstream file(readWholeFile(registryFile().c_str()));
    for (std::string line; std::getline(file, line);) {
        if (line.starts_with('[') && line.ends_with(']')) {
            values = &create(keys, line.substr(1, line.size() - 2));
        } else if (const std::size_t equals = line.find('='); values && equals != std::string::npos) {
            const std::string_view data = std::string_view(line).substr(equals + 1);
            for (const auto& [type, tag] : kTypeTags) {
                if (data.starts_with(tag))
                    (*values)[line.substr(0, equals)] = {type, std::string(data.substr(tag.size()))};
            }
        }
    }
    return keys;
}

/// Makes the folder and those above it where they are missing, for the user alone, whatever the host's umask.
void createPrivateFolders(const fs::path& folder)
{
    fs::path made;
    for (const fs::path& part : folder) {
        made /= part;
        mkdir(made.c_str(), S_IRWXU); // one that is there already stays as it is
    }
}

bool writeAll(int file, std::string_view text) noexcept
{
    while (!text.empty()) {
        const ssize_t count = ::write(file, text.data(), text.size());
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return false;
        text.remove_prefix(static_cast<std::size_t>(count));
    }
    return true;
}

/// The registry names libraries that a load opens, so that only its user may write it, whatever the host's umask.
bool save(const Keys& keys, const fs::path& path)
{
    std::ostringstream text;
    for (const auto& [key, values] : keys) {
        text << '[' << key << "]\n";
        for (const auto& [name, value] : values)
            text << name << '=' << std::ranges::find(kTypeTags, value.type, &TypeTag::type)->tag << value.text << '\n';
    }
    const fs::path draft = fs::path(path).concat(".new");
    constexpr mode_t kOwnerOnly = S_IRUSR | S_IWUSR;
    // A draft that an earlier failure left goes, and so does anything else at its name, so that what is made there is
    // new: opening a link in its place would write the registry through to the file that it names.
    unlink(draft.c_str());
    const int file = openDescriptor(draft.c_str(), O_WRONLY | O_CREAT | O_EXCL, kOwnerOnly);
    if (file < 0)
        return false;
    const bool written = fchmod(file, kOwnerOnly) == 0 && writeAll(file, text.view());
    return close(file) == 0 && written && std::rename(draft.c_str(), path.c_str()) == 0;
}

class FolderLock
{
public:
    explicit FolderLock(const fs::path& folder) noexcept : m_folder(openDescriptor(folder.c_str(), O_RDONLY)) {}
    FolderLock(const FolderLock&) = delete;
    ~FolderLock()
    {
        if (m_folder >= 0)
            close(m_folder);
    }

    bool acquire() const noexcept { return flock(m_folder, LOCK_EX) == 0; }

private:
    int m_folder;
};

/// Saves the registry as `change` leaves it, if that succeeds.
template <class Change>
LSTATUS update(Change change)
{
    const fs::path path = registryFile();
    createPrivateFolders(path.parent_path()); // a failure shows at the lock
    const FolderLock lock(path.parent_path());
    if (!lock.acquire())
        return ERROR_ACCESS_DENIED;

    Keys keys = load();
    if (const LSTATUS status = change(keys); status != ERROR_SUCCESS)
        return status;
    return save(keys, path) ? ERROR_SUCCESS : ERROR_ACCESS_DENIED;
}

LSTATUS foundOrNot(bool found) noexcept
{
    return found ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
}

bool isOneLine(std::string_view text) noexcept
{
    return text.find('\n') == std::string_view::npos;
}

/// Whether the file has a tag for the type; REG_NONE has none.
bool isStorable(RegistryType type) noexcept
{
    return std::ranges::find(kTypeTags, type, &TypeTag::type) != kTypeTags.end();
}

} // namespace

bool IsSameRegistryName(std::string_view a, std::string_view b) noexcept
{
    return std::ranges::equal(a, b, {}, asciiLower, asciiLower);
}

LSTATUS RegOpenKey(const HKEY& key)
{
    return foundOrNot(load().contains(key));
}

LSTATUS RegCreateKey(const HKEY& key)
{
    if (!isOneLine(key))
        return ERROR_INVALID_PARAMETER;
    return update([&](Keys& keys) {
        create(keys, key);
        return ERROR_SUCCESS;
    });
}

LSTATUS RegDeleteKey(const HKEY& key)
{
    return update([&](Keys& keys) {
        return descendants(keys, key).empty() ? foundOrNot(keys.erase(key)) : ERROR_KEY_HAS_CHILDREN;
    });
}

LSTATUS RegDeleteTree(const HKEY& key)
{
    return update([&](Keys& keys) {
        const auto below = descendants(keys, key);
        keys.erase(below.begin(), below.end());
        return foundOrNot(keys.erase(key));
    });
}

LSTATUS SHRegGetValue(const HKEY& key, std::string_view name, RegistryValue& value)
{
    const Values values = std::move(load()[key]);
    const auto found = values.find(name);
    if (found != values.end())
        value = found->second;
    return foundOrNot(found != values.end());
}

LSTATUS RegSetValue(const HKEY& key, std::string_view name, const RegistryValue& value)
{
    if (!isStorable(value.type) || !isOneLine(key) || !isOneLine(value.text) || name.find_first_of("=[\n") != name.npos)
        return ERROR_INVALID_PARAMETER;
    return update([&](Keys& keys) {
        create(keys, key)[std::string(name)] = value;
        return ERROR_SUCCESS;
    });
}

LSTATUS RegDeleteValue(const HKEY& key, std::string_view name)
{
    return update([&](Keys& keys) { return foundOrNot(keys[key].erase(std::string(name))); });
}
