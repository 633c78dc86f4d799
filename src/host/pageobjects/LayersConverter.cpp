/*
 * Rewrites a comma-separated layer expression as signed items with length prefixes, and escapes a
 * layer name for use in such an expression. For example, a\,b,\!c,* becomes +3:a,b-1:c+*.
 */
#include "host/pageobjects/LayersConverter.h"

#include "gvzcore/ansi/NumberText.h"

#include <string>

namespace Host {
namespace {

constexpr char16_t kEscape = u'\\';
constexpr char16_t kSeparator = u',';
constexpr char16_t kEveryLayer = u'*';
// Counts only at the start of an item. A quoted name that begins with an exclamation mark gets no
// backslash before it, so it is not taken for hidden.
constexpr std::u16string_view kHidden = u"\\!";

/// Takes the first item and its separator off `rest`, and gives it in the scene's form. An empty item gives nothing.
std::u16string takeItem(std::u16string_view& rest)
{
    const bool hidden = rest.starts_with(kHidden);
    if (hidden)
        rest.remove_prefix(kHidden.size());

    std::u16string name;
    std::size_t end = 0;
    for (; end < rest.size() && rest[end] != kSeparator; ++end) {
        // A backslash at the very end has nothing to escape and stands for itself.
        if (rest[end] == kEscape && end + 1 < rest.size())
            ++end;
        name += rest[end];
    }
    // Tests the raw text, so that \* has length 2 and means a layer named *, giving +1:*.
    const bool everyLayer = end == 1 && rest.front() == kEveryLayer;
    // The last item has no separator after it, hence the limit.
    rest.remove_prefix(std::min(end + 1, rest.size()));
    if (name.empty())
        return {};

    std::u16string item = hidden ? u"-" : u"+";
    if (!everyLayer)
        item.append(GVZCore::decimalText(name.size()).view()).append(u":");
    return item + name;
}

} // namespace

HRESULT LayersConverter::ToSceneExpression(BSTR expression, BSTR* converted)
{
    return resultOf([&] {
        std::u16string items;
        for (std::u16string_view rest = bstrView(expression); !rest.empty();)
            items += takeItem(rest);
        return returnText(converted, items);
    });
}

HRESULT LayersConverter::QuoteLayerName(BSTR name, BSTR* quoted)
{
    return resultOf([&] {
        std::u16string text;
        for (const char16_t c : bstrView(name)) {
            if (c == kEscape || c == kSeparator || c == kEveryLayer)
                text += kEscape;
            text += c;
        }
        return returnText(quoted, text);
    });
}

} // namespace Host
