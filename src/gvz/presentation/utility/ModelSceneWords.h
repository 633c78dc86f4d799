/*
 * Pairs XML words with the scene's constants and lists the attribute names of multi-part values.
 * ModelSceneReader looks words up in the keyword tables and fills arrays from the name lists, so a
 * changed spelling here changes which documents it understands.
 */
#pragma once

#include "gvz/package/Attributes.h"
#include "gvz/presentation/ModelScene.h"

namespace GVZToolkit {

// The words of the model scene's elements that both reading and writing go by.

inline constexpr Keyword<std::int32_t> kAttributeKindWords[] = {
    {"Color", GVZModelScene::kColor},
    {"CuttingPlane", GVZModelScene::kCuttingPlane},
    {"ModellingMatrix", GVZModelScene::kModellingMatrix},
    {"TextureMatrix", GVZModelScene::kTextureMatrix},
    {"Visibility", GVZModelScene::kVisibility},
};

// The word must match the whole mode: "ShadedWithEdges" is an entry of its own, not a combination
// of the other two.
inline constexpr Keyword<std::int32_t> kDisplayModeWords[] = {
    {"Shaded", GVZModelScene::kShaded},
    {"Edges", GVZModelScene::kEdges},
    {"ShadedWithEdges", GVZModelScene::kShadedWithEdges},
};

// The values are int, the type through which the reader fills K3DCamera::projection.
inline constexpr Keyword<int> kProjectionWords[] = {
    {"Orthographic", K3DCamera::kOrthographic},
    {"Perspective", K3DCamera::kPerspective},
};

/// In the order of writing.
inline constexpr Keyword<TK_Color::Channel> kChannelWords[] = {
    {"diffuse", TK_Color::kDiffuse},   {"specular", TK_Color::kSpecular},
    {"mirror", TK_Color::kMirror},     {"transmission", TK_Color::kTransmission},
    {"emission", TK_Color::kEmission}, {"environment", TK_Color::kEnvironment},
    {"bump", TK_Color::kBump},
};

/// The attributes that hold the components of one value.
template <std::size_t N>
using ComponentNames = std::array<const char*, N>;

// Order matters: name 0 fills component 0, and so on. The first name also serves as the test for
// whether a "Camera" element has a camera.
inline constexpr ComponentNames<3> kPositionNames{"positionX", "positionY", "positionZ"};
inline constexpr ComponentNames<3> kTargetNames{"targetX", "targetY", "targetZ"};
inline constexpr ComponentNames<3> kUpVectorNames{"upVectorX", "upVectorY", "upVectorZ"};
// The reader wants all three of these before it sets a colour.
inline constexpr ComponentNames<3> kRGBNames{"red", "green", "blue"};
// Only "a" must be present for a plane to count; the others fall back to 0.
inline constexpr ComponentNames<4> kPlaneNames{"a", "b", "c", "d"};

} // namespace GVZToolkit
