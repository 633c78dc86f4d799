/*
 * Gives the role texts as constants, to be compared with a resource's role() and written to
 * packages as they stand. A changed letter would no longer match packages that already exist, and
 * case counts too.
 */
#pragma once

/// What a resource is for. Roles compare exactly, and a package may use others than these.
namespace GVZToolkit::Role {

inline constexpr char16_t kGraphics2D[] = u"2d streaming graphics";
inline constexpr char16_t kGraphics3D[] = u"3d streaming graphics";
// Has no element in a section descriptor: GVZResource::serializeXML() writes it to a manifest
// only, and serializeResourceAttributes() adds nothing for it.
inline constexpr char16_t kDescriptor[] = u"descriptor";
inline constexpr char16_t kThumbnail[] = u"thumbnail";
inline constexpr char16_t kVectorOverlay2D[] = u"2d vector overlay";
inline constexpr char16_t kVectorMarkup2D[] = u"2d vector markup";
inline constexpr char16_t kQMXMarkup[] = u"QMX markup";
inline constexpr char16_t kPreview[] = u"preview";
inline constexpr char16_t kOverlayPreview[] = u"overlay preview";
inline constexpr char16_t kMarkupPreview[] = u"markup preview";
inline constexpr char16_t kRasterOverlay[] = u"raster overlay";
inline constexpr char16_t kRasterMarkup[] = u"raster markup";
inline constexpr char16_t kFont[] = u"font";
inline constexpr char16_t kMetadata[] = u"metadata";
inline constexpr char16_t kSignature[] = u"signature";
// For this role and the next, GVZResource::serializeXML() leaves the properties out of the
// descriptor's element.
inline constexpr char16_t kObjectDefinition[] = u"object definition";
inline constexpr char16_t kMarkupObjectDefinition[] = u"markup object definition";
inline constexpr char16_t kTexture[] = u"texture";
inline constexpr char16_t kContentPresentation[] = u"content presentation";
inline constexpr char16_t kMarkupContentPresentation[] = u"markup content presentation";
inline constexpr char16_t kAnimation[] = u"animation";
inline constexpr char16_t kNote[] = u"note";
// A capital D in this text and the next, but a small one in kGraphics3D: "3d markup" would match
// none of them.
inline constexpr char16_t kMarkupGraphics3D[] = u"3D markup graphics";
inline constexpr char16_t kMarkup3D[] = u"3D markup";
inline constexpr char16_t kContentDefinition[] = u"content definition";
inline constexpr char16_t kIcon[] = u"icon";
inline constexpr char16_t kObservationMesh[] = u"observation mesh";
inline constexpr char16_t kGeographicCoordinateSystem[] = u"geographic coordinate system";
inline constexpr char16_t kGraphicsExtension2D[] = u"2d graphics extension";
inline constexpr char16_t kGraphicsDictionary2D[] = u"2d graphics dictionary";
inline constexpr char16_t kRasterReference[] = u"raster reference";

} // namespace GVZToolkit::Role
