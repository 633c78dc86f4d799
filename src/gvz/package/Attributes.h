#pragma once

#include "gvz/Toolkit.h"

#include <array>
#include <cstdint>
#include <optional>
#include <source_location>
#include <span>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

// Reading the names and attribute lists that the XML parser delivers. All text here is UTF-8.
namespace GVZToolkit {

/// The namespace prefixes, with their colons, that an element or a reader cuts from names.
using Prefixes = std::span<const std::string_view>;

inline constexpr Prefixes kNoPrefixes;
inline constexpr std::string_view kPackagePrefixes[] = {"gvz:"};
inline constexpr std::string_view kCommonPrefixes[] = {"gvz:", "eCommon:"};
inline constexpr std::string_view kSheetPrefixes[] = {"gvz:", "eCommon:", "eVarn:"};
inline constexpr std::string_view kSectionPrefixes[] = {"gvz:", "eCommon:", "eVarn:", "eTavik:"};

/// An element's or attribute's name without the first of `prefixes` that it starts with.
constexpr std::string_view withoutPrefix(std::string_view name, Prefixes prefixes) noexcept
{
    for (const std::string_view prefix : prefixes) {
        if (!name.empty() && name.front() == prefix.front() && name.starts_with(prefix))
            return name.substr(prefix.size());
    }
    return name;
}

/// Takes the next word off a list whose words are separated by runs of spaces. Empty when none is left.
std::string_view takeWord(std::string_view& list) noexcept;
/// Appends every word of such a list.
void appendWords(std::string_view list, std::vector<GVZString>& words);
/// True for a value that starts with "t", "T", "1", "y" or "Y".
bool isTrue(std::string_view value) noexcept;

/// Prefixes, without their colons, and the URIs that start tags declare for them: the first declaration of each
/// prefix, in the order of the document.
class NamespaceDeclarations
{
public:
    using List = std::vector<std::pair<GVZString, GVZString>>;

    /// Adds the "xmlns:" declarations of an attribute list whose prefixes are new; null is empty. A document may
    /// declare as many prefixes as it has tags, so a prefix is looked up rather than searched for.
    void add(const char** attributes);
    void clear() noexcept
    {
        m_list.clear();
        m_prefixes.clear();
    }
    const List& list() const noexcept { return m_list; }

private:
    List m_list;
    std::unordered_set<GVZString> m_prefixes;
};

/// One value of an enumeration and the word that stands for it. A table of these serves reading and writing.
template <class Value>
struct Keyword
{
    std::string_view word;
    Value value;
};

/// The word for `value`; that of the table's last row when it has none.
template <class Value, std::size_t N>
GVZString wordFor(Value value, const Keyword<Value> (&keywords)[N])
{
    for (const Keyword<Value>& keyword : keywords) {
        if (keyword.value == value)
            return GVZString(keyword.word);
    }
    return GVZString(keywords[N - 1].word);
}

/// A view of a start tag's attribute list, through which every element reads its own:
///
///     const Attributes attributes(list, kSectionPrefixes);
///     attributes.read("href", m_href);
///
/// A name counts without its prefix and at its first occurrence. read() answers whether the attribute is there, and
/// leaves the field alone when it is not. No value is ever refused. The view borrows the list and the prefixes, and
/// allocates nothing itself.
class Attributes
{
public:
    struct Attribute
    {
        std::string_view name; ///< without its prefix
        std::string_view value;
    };

    /// Walks every attribute in order, repeats included: `for (const auto [name, value] : attributes)`.
    class Cursor
    {
    public:
        Cursor(const char* const* pair, Prefixes prefixes) noexcept : m_pair(pair), m_prefixes(prefixes) {}

        std::string_view name() const noexcept { return withoutPrefix(m_pair[0], m_prefixes); }
        std::string_view value() const noexcept { return m_pair[1] ? m_pair[1] : ""; }

        Attribute operator*() const noexcept { return {name(), value()}; }
        void operator++() noexcept { m_pair += 2; }
        bool operator==(std::default_sentinel_t) const noexcept { return !*m_pair; }

    private:
        const char* const* m_pair;
        Prefixes m_prefixes;
    };

    /// A null list is a GVZInvalidArgumentException, thrown in the caller's name.
    Attributes(const char** list, Prefixes prefixes,
               const std::source_location& where = std::source_location::current());

    Cursor begin() const noexcept { return {m_list, m_prefixes}; }
    std::default_sentinel_t end() const noexcept { return {}; }

    /// The value as it stands, which is followed by a terminator.
    std::optional<std::string_view> find(std::string_view name) const noexcept { return find(name, name); }
    /// The same for an attribute with two spellings: whichever comes first.
    std::optional<std::string_view> find(std::string_view name, std::string_view otherName) const noexcept;

    bool read(std::string_view name, GVZString& text) const;
    /// See isTrue().
    bool read(std::string_view name, bool& flag) const noexcept;
    bool read(std::string_view name, std::int32_t& number) const noexcept;
    bool read(std::string_view name, double& number) const noexcept;
    /// Numbers that the list lacks keep their values, and surplus ones are ignored.
    bool read(std::string_view name, std::span<double> numbers) const noexcept;
    /// Appends the words of a list.
    bool read(std::string_view name, std::vector<GVZString>& words) const;

    /// A value that is none of the keywords counts as absent.
    template <class Value, std::size_t N>
    bool read(std::string_view name, Value& value, const Keyword<Value> (&keywords)[N]) const noexcept
    {
        const auto word = find(name);
        for (const Keyword<Value>& keyword : keywords) {
            if (word == keyword.word) {
                value = keyword.value;
                return true;
            }
        }
        return false;
    }

private:
    const char* const* m_list;
    Prefixes m_prefixes;
};

} // namespace GVZToolkit
