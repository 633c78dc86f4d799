#pragma once

#include "gvz/Toolkit.h"

// The fixed names of the Open Packaging Conventions, and those that GVZX packages add.
namespace GVZToolkit {

namespace OPC {

inline constexpr char16_t kPackageRelationshipsEntry[] = u"_rels/.rels";
/// Where the targets of the package's own relationships start from.
inline constexpr char16_t kPackageRoot[] = u"/";

inline constexpr char16_t kRelationshipsNamespace[] = u"http://schemas.openxmlformats.org/package/2006/relationships";
inline constexpr char16_t kContentTypesNamespace[] = u"http://schemas.openxmlformats.org/package/2006/content-types";
inline constexpr char16_t kCorePropertiesNamespace[] =
    u"http://schemas.openxmlformats.org/package/2006/metadata/core-properties";
/// The vocabularies that core properties borrow.
inline constexpr char16_t kDublinCoreNamespace[] = u"http://purl.org/dc/elements/1.1/";
inline constexpr char16_t kDublinCoreTermsNamespace[] = u"http://purl.org/dc/terms/";

inline constexpr char16_t kCorePropertiesRelationship[] =
    u"http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties";
inline constexpr char16_t kThumbnailRelationship[] =
    u"http://schemas.openxmlformats.org/package/2006/relationships/metadata/thumbnail";

inline constexpr char16_t kRelationshipsContentType[] = u"application/vnd.openxmlformats-package.relationships+xml";
inline constexpr char16_t kCorePropertiesContentType[] = u"application/vnd.openxmlformats-package.core-properties+xml";

} // namespace OPC

namespace GVZX {

inline constexpr char16_t kPropertiesPartName[] = u"GVZProperties.xml";
inline constexpr char16_t kCustomPropertiesPartName[] = u"CustomProperties.xml";

/// A type of relationship between the parts of a GVZX package.
struct tRelationshipType
{
    /// What a relationship carries as its type: `package.relationshipsByType(GVZX::kDocumentSequence.uri())`.
    GVZString uri() const;

    std::u16string_view word;
};

inline constexpr tRelationshipType kDocument{u"document"};
inline constexpr tRelationshipType kContent{u"content"};
inline constexpr tRelationshipType kDocumentPresentations{u"documentpresentations"};
inline constexpr tRelationshipType kSection{u"section"};
inline constexpr tRelationshipType kDocumentSequence{u"documentsequence"};
inline constexpr tRelationshipType kRequiredResource{u"requiredresource"};
inline constexpr tRelationshipType kGraphics2DResource{u"graphics2dresource"};
inline constexpr tRelationshipType k3DStreamingGraphicsResource{u"3dstreaminggraphicsresource"};
inline constexpr tRelationshipType kDescriptorResource{u"descriptorresource"};
inline constexpr tRelationshipType kThumbnailResource{u"thumbnailresource"};
inline constexpr tRelationshipType k2DVectorOverlayResource{u"2dvectoroverlayresource"};
inline constexpr tRelationshipType k2DVectorMarkupResource{u"2dvectormarkupresource"};
inline constexpr tRelationshipType kQMXMarkupResource{u"QMXmarkupresource"};
inline constexpr tRelationshipType kPreviewResource{u"previewresource"};
inline constexpr tRelationshipType kOverlayPreviewResource{u"overlaypreviewresource"};
inline constexpr tRelationshipType kMarkupPreviewResource{u"markuppreviewresource"};
inline constexpr tRelationshipType kRasterOverlayResource{u"rasteroverlayresource"};
inline constexpr tRelationshipType kRasterMarkupResource{u"rastermarkupresource"};
inline constexpr tRelationshipType kFontResource{u"fontresource"};
inline constexpr tRelationshipType kMetadataResource{u"metadataresource"};
inline constexpr tRelationshipType kObjectDefinitionResource{u"objectdefinitionresource"};
inline constexpr tRelationshipType kMarkupObjectDefinitionResource{u"markupobjectdefinitionresource"};
inline constexpr tRelationshipType kTextureResource{u"textureresource"};
inline constexpr tRelationshipType kContentPresentationResource{u"contentpresentationresource"};
inline constexpr tRelationshipType kMarkupContentPresentationResource{u"markupcontentpresentationresource"};
inline constexpr tRelationshipType kAnimationResource{u"animationresource"};
inline constexpr tRelationshipType kNoteResource{u"noteresource"};
inline constexpr tRelationshipType k3DMarkupGraphicsResource{u"3Dmarkupgraphicsresource"};
inline constexpr tRelationshipType kContentDefinitionResource{u"contentdefinitionresource"};
inline constexpr tRelationshipType kIconResource{u"iconresource"};
inline constexpr tRelationshipType kObservationMeshResource{u"observationmeshresource"};
inline constexpr tRelationshipType kGeographicCoordinateSystemResource{u"geographiccoordinatesystemresource"};
inline constexpr tRelationshipType kGraphics2DExtensionResource{u"graphics2dextensionresource"};
inline constexpr tRelationshipType kGraphics2DDictionaryResource{u"graphics2ddictionaryresource"};
inline constexpr tRelationshipType kRasterReferenceResource{u"rasterreferenceresource"};
inline constexpr tRelationshipType kGVZProperties{u"gvzproperties"};
inline constexpr tRelationshipType kCustomProperties{u"customproperties"};

} // namespace GVZX

} // namespace GVZToolkit
