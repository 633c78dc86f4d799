/*
 * Looks up attributes in the parser's flat array of alternating names and values, and converts
 * their text into the caller's fields. Most read overloads share one path: find gives the first
 * match, and ifPresent runs the conversion only if there is one. Lists are consumed word by word
 * through takeWord. Namespace declarations are gathered apart from this, in a list that keeps
 * their order and a set that finds repeats.
 */
#include "gvz/package/Attributes.h"

#include <algorithm>

namespace GVZToolkit {

namespace {

template <class Take>
bool ifPresent(std::optional<std::string_view> value, Take take)
{
    if (value)
        take(*value);
    return value.has_value();
}

} // namespace

std::string_view takeWord(std::string_view& list) noexcept
{
    // For a list that is empty or all spaces the search gives npos, which min turns into the
    // list's size, so everything is removed and the word comes out empty.
    list.remove_prefix(std::min(list.find_first_not_of(' '), list.size()));
    const std::string_view word = list.substr(0, list.find(' '));
    // The space after the word stays for the next call to skip: " 3 4" gives "3" and leaves " 4".
    list.remove_prefix(word.size());
    return word;
}

void appendWords(std::string_view list, std::vector<GVZString>& words)
{
    for (auto word = takeWord(list); !word.empty(); word = takeWord(list))
        words.emplace_back(word);
}

bool isTrue(std::string_view value) noexcept
{
    // Only the first character is looked at, so "10" is true and "01" is false. An empty value
    // finds nothing and is false.
    return value.substr(0, 1).find_first_of("tT1yY") == 0;
}

Attributes::Attributes(const char** list, Prefixes prefixes, const std::source_location& where)
    : m_list(list), m_prefixes(prefixes)
{
    if (!list)
        throw GVZInvalidArgumentException(u"No attributes provided", where);
}

std::optional<std::string_view> Attributes::find(std::string_view name, std::string_view otherName) const noexcept
{
    for (Cursor cursor = begin(); cursor != end(); ++cursor) {
        if (const std::string_view found = cursor.name(); found == name || found == otherName)
            return cursor.value();
    }
    return std::nullopt;
}

bool Attributes::read(std::string_view name, GVZString& text) const
{
    return ifPresent(find(name), [&](std::string_view value) { text = GVZString(value); });
}

bool Attributes::read(std::string_view name, bool& flag) const noexcept
{
    return ifPresent(find(name), [&](std::string_view value) { flag = isTrue(value); });
}

bool Attributes::read(std::string_view name, std::int32_t& number) const noexcept
{
    return ifPresent(find(name), [&](std::string_view value) { number = GVZString::StringToInt(value); });
}

bool Attributes::read(std::string_view name, double& number) const noexcept
{
    return ifPresent(find(name), [&](std::string_view value) { number = GVZString::StringToDouble(value); });
}

bool Attributes::read(std::string_view name, std::span<double> numbers) const noexcept
{
    return ifPresent(find(name), [&](std::string_view list) {
        for (double& number : numbers) {
            if (const std::string_view word = takeWord(list); !word.empty())
                number = GVZString::StringToDouble(word);
        }
    });
}

bool Attributes::read(std::string_view name, std::vector<GVZString>& words) const
{
    return ifPresent(find(name), [&](std::string_view list) { appendWords(list, words); });
}

void NamespaceDeclarations::add(const char** attributes)
{
    constexpr std::string_view kDeclaration = "xmlns:";
    for (const char** attribute = attributes; attribute && attribute[0] && attribute[1]; attribute += 2) {
        // Every start tag of a content document passes here, and its first letter rules out nearly every name before
        // the name is measured.
        const char* name = attribute[0];
        if (*name != 'x' || !std::string_view(name).starts_with(kDeclaration))
            continue;
        GVZString prefix(std::string_view(name + kDeclaration.size()));
        if (m_prefixes.contains(prefix))
            continue;
        // The prefix is copied here because the set takes the original by move below.
        m_list.emplace_back(prefix, GVZString(attribute[1]));
        // List and set must hold the same prefixes, so a failed insertion takes the new list entry
        // back before the exception goes on.
        try {
            m_prefixes.insert(std::move(prefix));
        } catch (...) {
            m_list.pop_back();
            throw;
        }
    }
}

} // namespace GVZToolkit
