#pragma once

// The mouse cursor of the calling thread. Nothing is drawn here: the shape and its display count are only kept, for a
// host with a window to look at.

enum class HCURSOR
{
    kArrow,
    kWait,
};

inline constexpr int IDC_WAIT = 32514;

/// The stock cursor of that number; the arrow for any number but IDC_WAIT.
HCURSOR LoadCursorW(void* module, int number) noexcept;
HCURSOR GetCursor() noexcept;
/// Returns the cursor that was set before.
HCURSOR SetCursor(HCURSOR cursor) noexcept;
/// Raises or lowers the display count, and returns it. The cursor shows while the count is not negative.
int ShowCursor(bool show) noexcept;
