#pragma once

#include "platform/windows/Cursor.h"

/// Shows the wait cursor while it lives.
class WaitCursor
{
public:
    WaitCursor() noexcept : m_previous(SetCursor(LoadCursorW(nullptr, IDC_WAIT))) { ShowCursor(true); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
    ~WaitCursor()
    {
        ShowCursor(false);
        SetCursor(m_previous);
    }

private:
    HCURSOR m_previous;
};
