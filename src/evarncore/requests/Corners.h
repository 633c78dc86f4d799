#pragma once

#include "platform/com/Result.h"
#include "renderer/Geometry.h"

/// The four values of a view or an extent. Throws ComError when one cannot be read.
template <class PageObject>
EVarnBox cornersOf(PageObject& object)
{
    EVarnBox box;
    throwIfFailed(object.get_X1(&box.lower.x));
    throwIfFailed(object.get_Y1(&box.lower.y));
    throwIfFailed(object.get_X2(&box.upper.x));
    throwIfFailed(object.get_Y2(&box.upper.y));
    return box;
}
