#pragma once

#include "pageobjects/Resource.h"
#include "platform/com/ComPtr.h"

#include <vector>

class EVarnScene;

/// The fonts of a load that wait for the graphics stream which uses them. For the loader's thread.
class FontQueue
{
public:
    void push(CComPtr<IZrFontResource> font) { m_fonts.push_back(std::move(font)); }
    void clear() noexcept { m_fonts.clear(); }

    /// Hands the fonts to the scene in their order, and empties the queue. Fonts that share a name are all left out,
    /// and so is one that cannot be read: the drawing can do without.
    void addTo(EVarnScene& scene);

private:
    std::vector<CComPtr<IZrFontResource>> m_fonts;
};
