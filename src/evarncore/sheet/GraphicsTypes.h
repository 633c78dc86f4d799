#pragma once

/// The MIME types of the vector graphics that a scene takes.
namespace GraphicsType {

inline constexpr char16_t kStream[] = u"application/x-k2d";
inline constexpr char16_t kStreamVariant[] = u"application/x-k2d-s";
inline constexpr char16_t kFixedPage[] = u"application/vnd.brmr-package.gvzx-fixedpage+xml";

} // namespace GraphicsType
