#include "gvzcore/Exception.h"

#include "gvzcore/ansi/String.h"

#include <algorithm>

namespace GVZCore {
namespace {

/// Fills a zeroed array with as much of `text` as leaves room for the terminator.
template <class Char, std::size_t Size, class View>
void keep(std::array<Char, Size>& storage, View text) noexcept
{
    std::ranges::copy(text.substr(0, Size - 1), storage.begin());
}

// How the compilers spell an anonymous namespace in a signature.
constexpr std::string_view kAnonymous = "(anonymous namespace)";
constexpr std::string_view kAnonymousSpellings[] = {kAnonymous, "{anonymous}"};

/// Cuts the result type and the parameters off a compiler's signature. A lambda counts as the method around it.
std::string_view qualifiedName(std::string_view signature) noexcept
{
    constexpr std::string_view kOperator = "::operator";

    std::size_t start = 0;
    int templateDepth = 0;
    for (std::size_t i = 0; i < signature.size(); ++i) {
        const std::string_view rest = signature.substr(i);
        const char c = rest.front();
        if (rest.starts_with(kAnonymous)) {
            i += kAnonymous.size() - 1;
        } else if (c == '<' || c == '>') {
            templateDepth += c == '<' ? 1 : -1;
        } else if (templateDepth == 0) {
            // An operator's own name may hold blanks, brackets and parentheses.
            if (rest.starts_with(kOperator))
                return signature.substr(start, signature.find('(', i + kOperator.size() + 1) - start);
            if (c == '(')
                return signature.substr(start, i - start);
            if (c == ' ' || c == '*' || c == '&')
                start = i + 1;
        }
    }
    return signature;
}

/// keep() for a qualified name, without its anonymous namespaces: they are the same in every file, so they tell
/// nothing.
template <std::size_t Size>
void keepName(std::array<char, Size>& storage, std::string_view name) noexcept
{
    std::size_t kept = 0;
    while (!name.empty() && kept < Size - 1) {
        const auto anonymous = std::ranges::find_if(kAnonymousSpellings, [&](std::string_view spelling) {
            return name.starts_with(spelling) && name.substr(spelling.size()).starts_with("::");
        });
        if (anonymous != std::ranges::end(kAnonymousSpellings)) {
            name.remove_prefix(anonymous->size() + 2);
        } else {
            storage[kept++] = name.front();
            name.remove_prefix(1);
        }
    }
}

/// "/any/where/src/gvzcore/Owner.cpp" gives "src/gvzcore/Owner".
std::string_view fileStem(std::string_view path) noexcept
{
    if (const std::size_t root = path.rfind("/src/"); root != std::string_view::npos)
        path.remove_prefix(root + 1);
    return path.substr(0, path.rfind('.'));
}

} // namespace

GVZException::GVZException(const char16_t* message, const std::source_location& where) noexcept
    : GVZException(viewOf(message), where)
{}

GVZException::GVZException(std::u16string_view message, const std::source_location& where) noexcept
    : m_line(where.line())
{
    keep(m_message, message);
    keepName(m_function, qualifiedName(where.function_name()));
    keep(m_file, fileStem(where.file_name()));
}

GVZException::GVZException(const char16_t* message, const char* function, const char16_t* file, unsigned line) noexcept
    : m_line(line)
{
    keep(m_message, viewOf(message));
    keep(m_function, std::string_view(function ? function : ""));
    keep(m_file, viewOf(file));
}

GVZException::~GVZException() = default;

} // namespace GVZCore
