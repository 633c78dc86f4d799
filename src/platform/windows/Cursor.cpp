/*
 * Keeps a cursor shape and a display count for each thread, so one thread's changes never show in
 * another.
 */
#include "platform/windows/Cursor.h"

#include <utility>

namespace {

thread_local HCURSOR t_cursor = HCURSOR::kArrow;
thread_local int t_displayCount = 0;

} // namespace

HCURSOR LoadCursorW(void* /*module*/, int number) noexcept
{
    return number == IDC_WAIT ? HCURSOR::kWait : HCURSOR::kArrow;
}

HCURSOR GetCursor() noexcept
{
    return t_cursor;
}

HCURSOR SetCursor(HCURSOR cursor) noexcept
{
    // The returned shape lets a caller restore it.
    return std::exchange(t_cursor, cursor);
}

int ShowCursor(bool show) noexcept
{
    return t_displayCount += show ? 1 : -1;
}
