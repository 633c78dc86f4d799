/*
 * Builds text output on the virtual write() and keeps the stream's defined dash patterns in a
 * linked list that it owns. New patterns join at the tail and searches start at the head, so the
 * earliest of two with the same number is found. The destructor disposes of whatever was defined.
 */
#include "k2dtoolkit/Stream_Context.h"

#include "k2dtoolkit/DeCompressor.h"

#include <array>
#include <charconv>
#include <utility>

KT_Stream_Context::KT_Stream_Context(const Actions& actions) noexcept : m_actions(actions) {}

KT_Stream_Context::~KT_Stream_Context()
{
    while (KT_Item* pattern = m_first_dash_pattern) {
        // The link is read before dispose(), which may free the item.
        m_first_dash_pattern = pattern->next();
        pattern->dispose(pattern);
    }
}

KT_Result KT_Stream_Context::write_ascii_integer(std::int32_t value)
{
    // The longest value, -2147483648, takes 11 characters, so the conversion cannot run out of
    // room.
    std::array<char, 12> text;
    return write({text.data(), std::to_chars(text.data(), text.data() + text.size(), value).ptr});
}

KT_Result KT_Stream_Context::write_tab_level()
{
    if (m_no_line_break)
        return KT_Result::Success;
    KT_RETURN_IF_FAILED(write("\r\n"));
    for (int i = 0; i < m_tab_level; ++i)
        KT_RETURN_IF_FAILED(write(" "));
    return KT_Result::Success;
}

void KT_Stream_Context::define_dash_pattern(std::unique_ptr<KT_Dash_Pattern> pattern) noexcept
{
    if (!pattern)
        return;
    KT_Item* item = pattern.release();
    if (KT_Item* tail = std::exchange(m_last_dash_pattern, item))
        item->link_after(*tail);
    else
        m_first_dash_pattern = item;
}

const KT_Dash_Pattern* KT_Stream_Context::find_dash_pattern(std::int32_t number) const noexcept
{
    for (const KT_Item* item = m_first_dash_pattern; item; item = item->next()) {
        // The cast holds because define_dash_pattern() alone adds to the list, and it takes only
        // dash patterns.
        if (const auto* pattern = static_cast<const KT_Dash_Pattern*>(item); pattern->number() == number)
            return pattern;
    }
    return nullptr;
}
