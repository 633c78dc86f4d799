/*
 * Gives the readers one virtual method for each kind of package element, so that what is created
 * can be changed without touching the parsing. A reader picks the method by the element's name,
 * passes the attribute list of the start tag and owns the object it gets back. GVZContentReader
 * names these methods as template arguments and calls them through member pointers, which still
 * dispatch virtually and so reach an override. GVZTypedSection installs a section's own builder in
 * its constructor.
 */
#pragma once

#include "gvz/package/XML.h"

#include <cstdint>
#include <memory>

namespace GVZToolkit {

// Declarations are enough here, since a unique_ptr to an incomplete class may be named as a return
// type. Code that calls or overrides a method needs the full header of that element, because
// destroying the pointer requires the complete class.
class GVZBookmark;
class GVZClass;
class GVZContent;
class GVZContentPresentation;
class GVZContentPresentationModelViewNode;
class GVZContentPresentationNode;
class GVZContentPresentationReferenceNode;
class GVZContentPresentationResource;
class GVZContentPresentationView;
class GVZCoordinateSystem;
class GVZDefinedObject;
class GVZDefinedObjectInstance;
class GVZDependency;
class GVZEntity;
class GVZFeature;
class GVZFontResource;
class GVZGraphicResource;
class GVZGroup;
class GVZImageResource;
class GVZInstance;
class GVZInterface;
class GVZObject;
class GVZPackageContentPresentations;
class GVZPackageReader;
class GVZPaper;
class GVZProperty;
class GVZPropertyReference;
class GVZPropertySet;
class GVZResource;
class GVZResourceRelationship;
class GVZSectionContentResource;
class GVZSignatureResource;
class GVZSource;
class GVZUnits;

/// Makes the object that stands for an element, filled from the attribute list of its start tag. Every reader builds
/// through one, so that a section can step in for the elements of its descriptor.
///
/// No operation returns null: running out of memory is a GVZMemoryException, and what the element throws about its
/// attributes passes on. Elements borrow the package reader, which may be null, and append to `unresolved` the
/// references that must wait for the end of the document.
class GVZXMLElementBuilder
{
public:
    using tUnresolvedList = GVZXMLBuildable::tUnresolvedList;

    // Virtual, so that a derived builder can be destroyed through a pointer to this class.
    virtual ~GVZXMLElementBuilder();

    // An override must repeat the return type exactly, because unique_ptr types are not covariant.
    // It can still create a derived resource and let the pointer convert on return. As the package
    // reader is only borrowed, it has to outlive the elements that hold on to it.
    virtual std::unique_ptr<GVZResource> buildResource(const char** attributes, GVZPackageReader* packageReader);
    virtual std::unique_ptr<GVZFontResource> buildFontResource(const char** attributes,
                                                               GVZPackageReader* packageReader);
    virtual std::unique_ptr<GVZImageResource> buildImageResource(const char** attributes,
                                                                 GVZPackageReader* packageReader);
    virtual std::unique_ptr<GVZGraphicResource> buildGraphicResource(const char** attributes,
                                                                     GVZPackageReader* packageReader);
    virtual std::unique_ptr<GVZSectionContentResource> buildSectionContentResource(const char** attributes,
                                                                                   GVZPackageReader* packageReader);
    virtual std::unique_ptr<GVZContentPresentationResource>
    buildContentPresentationResource(const char** attributes, GVZPackageReader* packageReader);
    virtual std::unique_ptr<GVZSignatureResource> buildSignatureResource(const char** attributes,
                                                                         GVZPackageReader* packageReader);
    virtual std::unique_ptr<GVZBookmark> buildBookmark(const char** attributes);
    virtual std::unique_ptr<GVZDefinedObject> buildDefinedObject(const char** attributes);
    virtual std::unique_ptr<GVZDefinedObjectInstance> buildDefinedObjectInstance(const char** attributes,
                                                                                 std::uint32_t sequence);
    virtual std::unique_ptr<GVZDependency> buildDependency(const char** attributes);
    virtual std::unique_ptr<GVZInterface> buildInterface(const char** attributes);
    virtual std::unique_ptr<GVZPaper> buildPaper(const char** attributes);
    // GVZContentReader adds the result to the innermost open element at once, without putting it
    // on its stack.
    virtual std::unique_ptr<GVZProperty> buildProperty(const char** attributes);
    virtual std::unique_ptr<GVZSource> buildSource(const char** attributes);
    virtual std::unique_ptr<GVZUnits> buildUnits(const char** attributes);
    virtual std::unique_ptr<GVZContent> buildContent(const char** attributes, GVZPackageReader* packageReader);
    // GVZContentReader::open() calls this method and the five after it through one template. They
    // must therefore keep the same two parameters, and their results must convert to a unique_ptr
    // of GVZPropertySet. That reader passes a new, empty list for each element and keeps the two
    // together until the end tag.
    virtual std::unique_ptr<GVZClass> buildClass(const char** attributes, tUnresolvedList& unresolved);
    virtual std::unique_ptr<GVZFeature> buildFeature(const char** attributes, tUnresolvedList& unresolved);
    virtual std::unique_ptr<GVZEntity> buildEntity(const char** attributes, tUnresolvedList& unresolved);
    // Serves the items of the Objects list as well as the objects nested inside them; the parent
    // is not known here and is supplied when the child is provided.
    virtual std::unique_ptr<GVZObject> buildObject(const char** attributes, tUnresolvedList& unresolved);
    virtual std::unique_ptr<GVZGroup> buildGroup(const char** attributes, tUnresolvedList& unresolved);
    // Serves both the shared property sets, which are items of a list, and the sets nested in
    // another element.
    virtual std::unique_ptr<GVZPropertySet> buildPropertySet(const char** attributes, tUnresolvedList& unresolved);
    virtual std::unique_ptr<GVZInstance> buildInstance(const char** attributes);
    virtual std::unique_ptr<GVZContentPresentation> buildContentPresentation(const char** attributes);
    virtual std::unique_ptr<GVZContentPresentationView> buildContentPresentationView(const char** attributes);
    virtual std::unique_ptr<GVZPropertyReference> buildPropertyReference(const char** attributes);
    virtual std::unique_ptr<GVZContentPresentationNode> buildContentPresentationNode(const char** attributes);
    virtual std::unique_ptr<GVZContentPresentationReferenceNode>
    buildContentPresentationReferenceNode(const char** attributes);
    virtual std::unique_ptr<GVZContentPresentationModelViewNode>
    buildContentPresentationModelViewNode(const char** attributes);
    virtual std::unique_ptr<GVZCoordinateSystem> buildCoordinateSystem(const char** attributes);
    virtual std::unique_ptr<GVZPackageContentPresentations>
    buildPackageContentPresentations(const char** attributes, GVZPackageReader* packageReader);
    // This class builds the relationship without the package reader, which is there for overrides.
    virtual std::unique_ptr<GVZResourceRelationship> buildResourceRelationship(const char** attributes,
                                                                               GVZPackageReader* packageReader);
};

} // namespace GVZToolkit
