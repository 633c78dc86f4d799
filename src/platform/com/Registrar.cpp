#include "platform/com/Registrar.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace {

/// A key or a value that a script names.
struct Entry
{
    HKEY key;
    std::optional<std::string> valueName; // none for the key itself
    std::optional<std::string> text;
    bool removable = true;
};

void expect(bool wellFormed)
{
    if (!wellFormed)
        throw ComError(DISP_E_EXCEPTION);
}

/// Lists a script's entries, each key ahead of what it holds.
class ScriptParser
{
public:
    explicit ScriptParser(std::string_view script) noexcept : m_rest(script) {}

    std::vector<Entry> parse() &&
    {
        while (skipBlanks()) {
            const std::string root = word();
            expect((root == "HKCR" || root == "HKCU") && accept("{"));
            block(HKEY(root == "HKCR" ? HKEY_CLASSES_ROOT : HKEY_CURRENT_USER));
        }
        return std::move(m_entries);
    }

private:
    static constexpr std::string_view kBlanks = " \t\r\n";

    void block(const HKEY& parent)
    {
        while (!accept("}")) {
            if (accept("val")) {
                m_entries.push_back({parent, word(), assignedText()});
                expect(m_entries.back().text.has_value());
                continue;
            }
            const bool removable = !accept("NoRemove");
            const HKEY key = subKey(parent, word());
            m_entries.push_back({key, std::nullopt, assignedText(), removable});
            if (accept("{"))
                block(key);
        }
    }

    std::optional<std::string> assignedText()
    {
        if (!accept("="))
            return std::nullopt;
        expect(accept("s"));
        return word();
    }

    /// False at the end of the script.
    bool skipBlanks() noexcept
    {
        m_rest.remove_prefix(std::min(m_rest.find_first_not_of(kBlanks), m_rest.size()));
        return !m_rest.empty();
    }

    bool accept(std::string_view keyword) noexcept
    {
        if (!skipBlanks() || m_rest.substr(0, m_rest.find_first_of(kBlanks)) != keyword)
            return false;
        m_rest.remove_prefix(keyword.size());
        return true;
    }

    /// A bare word, or any text in single quotes.
    std::string word()
    {
        expect(skipBlanks());
        const std::size_t quote = m_rest.starts_with('\'') ? 1 : 0;
        const std::size_t end = m_rest.find_first_of(quote ? "'" : kBlanks, quote);
        expect(end != std::string_view::npos);
        std::string text(m_rest.substr(quote, end - quote));
        m_rest.remove_prefix(end + quote);
        return text;
    }

    std::string_view m_rest;
    std::vector<Entry> m_entries;
};

LSTATUS add(const Entry& entry)
{
    return entry.text ? RegSetValue(entry.key, entry.valueName.value_or(""), {REG_SZ, *entry.text})
                      : RegCreateKey(entry.key);
}

LSTATUS remove(const Entry& entry)
{
    if (!entry.removable)
        return ERROR_SUCCESS;
    const LSTATUS status = entry.valueName ? RegDeleteValue(entry.key, *entry.valueName) : RegDeleteKey(entry.key);
    return status == ERROR_FILE_NOT_FOUND || status == ERROR_KEY_HAS_CHILDREN ? ERROR_SUCCESS : status;
}

} // namespace

HRESULT Registrar::run(std::string_view script, bool registering) const
{
    return resultOf([&] {
        std::vector<Entry> entries = ScriptParser(replaced(script)).parse();
        if (!registering)
            std::ranges::reverse(entries);
        for (const Entry& entry : entries)
            throwIfFailed(HRESULT_FROM_WIN32(registering ? add(entry) : remove(entry)));
        return S_OK;
    });
}

std::string Registrar::replaced(std::string_view script) const
{
    std::string text;
    for (std::size_t open = script.find('%'); open != std::string_view::npos; open = script.find('%')) {
        const std::size_t close = script.find('%', open + 1);
        expect(close != std::string_view::npos);
        const auto replacement = m_replacements.find(script.substr(open + 1, close - open - 1));
        expect(replacement != m_replacements.end());
        text.append(script.substr(0, open)).append(replacement->second);
        script.remove_prefix(close + 1);
    }
    return text.append(script);
}
