#pragma once

#include "pageobjects/ObjectNode.h"
#include "platform/com/Color.h"
#include "platform/com/ComPtr.h"
#include "renderer/Geometry.h"

#include <atomic>
#include <cstdint>

class EVarnScene;

/// An area of pixels that shows a scene.
class EVarnAbstractCanvas
{
public:
    virtual ~EVarnAbstractCanvas();

    /// Borrows the scene; null lets go of it. The selection state starts anew.
    void SetScene(EVarnScene* scene) noexcept;
    EVarnScene* GetScene() const noexcept { return m_scene; }

    /// Sides below one pixel count as one. A new canvas has 1024 by 768.
    void SetSize(std::int32_t width, std::int32_t height) noexcept;
    std::int32_t Width() const noexcept { return m_width; }
    std::int32_t Height() const noexcept { return m_height; }
    EVarnRect Rect() const noexcept { return {0, 0, Width(), Height()}; }

    void SetBackgroundColor(COLORREF color) noexcept { m_background = color; }
    COLORREF GetBackgroundColor() const noexcept { return m_background; }

    /// A value that the host's selection tool keeps with the canvas.
    void SetSelectionState(std::uint32_t state) noexcept { m_selectionState = state; }
    std::uint32_t GetSelectionState() const noexcept { return m_selectionState; }

protected:
    EVarnAbstractCanvas() = default;

private:
    std::atomic<EVarnScene*> m_scene{nullptr};
    std::atomic<std::int32_t> m_width{1024};
    std::atomic<std::int32_t> m_height{768};
    std::atomic<COLORREF> m_background{RGB(255, 255, 255)};
    std::atomic<std::uint32_t> m_selectionState{0};
};

/// The canvas that the user sees. Its scene owns it.
class EVarnDisplayCanvas final : public EVarnAbstractCanvas
{
public:
    /// Draws everything, which the receiver hears as OnBeginDraw() without an area, then OnEndDraw(). Asked for
    /// during a draw, it does nothing.
    void Repaint();
    /// Draws after a change of view: the same, with the whole canvas as the area.
    void Refresh();
    /// True during a draw, and while the scene takes in a K2D stream.
    bool IsBusy() const noexcept;

private:
    void draw(const EVarnRect* area);

    std::atomic<bool> m_drawing{false};
    std::atomic<std::uint32_t> m_draws{0};
};

/// A canvas for hit tests. The host owns it.
class EVarnSelectCanvas final : public EVarnAbstractCanvas
{
public:
    /// The topmost visible node under a pixel whose y is counted down from the top, as a pointer's is; null when there
    /// is none, or no scene.
    CComPtr<IZrPageObjectNode3> SelectObject(std::int32_t x, std::int32_t y) const;
};
