#include "platform/com/TypeLibrary.h"

#include "platform/com/Registrar.h"

#include <vector>

namespace {

constexpr auto npos = std::string_view::npos;

/// "[attributes] keyword Name", with the keyword at the start of a line.
struct Declaration
{
    std::string_view attributes;
    std::string_view name;

    std::string attribute(std::string_view opening, char closing) const
    {
        const std::size_t start = attributes.find(opening);
        if (start == npos)
            throw ComError(TYPE_E_CANTLOADLIBRARY);
        const std::string_view rest = attributes.substr(start + opening.size());
        return std::string(rest.substr(0, rest.find(closing)));
    }
    std::string id() const { return '{' + attribute("uuid(", ')') + '}'; }
    std::string version() const { return attribute("version(", ')'); }
    HKEY keyIn(std::string_view folder) const { return subKey(subKey(HKEY_CLASSES_ROOT, folder), id()); }
};

std::vector<Declaration> declarations(std::string_view idl, std::string_view keyword)
{
    const std::string opening = "]\n" + std::string(keyword) + ' ';
    std::vector<Declaration> found;
    for (std::size_t at = idl.find(opening); at != npos; at = idl.find(opening, at + 1)) {
        const std::string_view before = idl.substr(0, at);
        const std::string_view after = idl.substr(at + opening.size());
        found.push_back({before.substr(before.rfind('[') + 1), after.substr(0, after.find_first_of(" \n"))});
    }
    return found;
}

Declaration libraryOf(std::string_view idl)
{
    const std::vector<Declaration> libraries = declarations(idl, "library");
    if (libraries.empty())
        throw ComError(TYPE_E_CANTLOADLIBRARY);
    return libraries.front();
}

void record(const HKEY& key, std::string_view name, std::string_view text)
{
    throwIfFailed(HRESULT_FROM_WIN32(RegSetValue(key, name, {REG_SZ, std::string(text)})));
}

void erase(const HKEY& key)
{
    if (const LSTATUS status = RegDeleteTree(key); status != ERROR_FILE_NOT_FOUND)
        throwIfFailed(HRESULT_FROM_WIN32(status));
}

/// Removes the key unless it holds others.
void eraseEmpty(const HKEY& key)
{
    if (const LSTATUS status = RegDeleteKey(key); status != ERROR_FILE_NOT_FOUND && status != ERROR_KEY_HAS_CHILDREN)
        throwIfFailed(HRESULT_FROM_WIN32(status));
}

void eraseValue(const HKEY& key, std::string_view name)
{
    if (const LSTATUS status = RegDeleteValue(key, name); status != ERROR_FILE_NOT_FOUND)
        throwIfFailed(HRESULT_FROM_WIN32(status));
}

/// Whether `key` names another library, or another version of `library`, than this one; not when it names none. Ids
/// and versions are compared as the registry compares names, in either case of their letters.
bool namesAnother(const HKEY& key, const Declaration& library)
{
    const auto differs = [&](std::string_view name, std::string_view expected) {
        RegistryValue value;
        return SHRegGetValue(key, name, value) == ERROR_SUCCESS && !IsSameRegistryName(value.text, expected);
    };
    return differs("", library.id()) || differs("Version", library.version());
}

} // namespace

HRESULT RegisterTypeLib(std::string_view idl, std::string_view modulePath) noexcept
{
    return resultOf([&] {
        const Declaration library = libraryOf(idl);
        const HKEY version = subKey(library.keyIn("TypeLib"), library.version());
        record(version, "", library.attribute("helpstring(\"", '"'));
        record(subKey(version, "0\\win64"), "", modulePath);
        for (const Declaration& interface : declarations(idl, "interface")) {
            const HKEY key = interface.keyIn("Interface");
            record(key, "", interface.name);
            record(subKey(key, "TypeLib"), "", library.id());
            record(subKey(key, "TypeLib"), "Version", library.version());
        }
        return S_OK;
    });
}

HRESULT UnRegisterTypeLib(std::string_view idl) noexcept
{
    return resultOf([&] {
        const Declaration library = libraryOf(idl);
        erase(subKey(library.keyIn("TypeLib"), library.version()));
        eraseEmpty(library.keyIn("TypeLib"));
        // Only what registration wrote goes: an interface's key stays while others keep keys of their own in it.
        for (const Declaration& interface : declarations(idl, "interface")) {
            const HKEY key = interface.keyIn("Interface");
            if (namesAnother(subKey(key, "TypeLib"), library))
                continue;
            erase(subKey(key, "TypeLib"));
            eraseValue(key, "");
            eraseEmpty(key);
        }
        return S_OK;
    });
}
