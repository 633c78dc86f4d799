/*
 * Creates the objects for resources, descriptor elements and relationships from the attributes of
 * their start tags. The methods differ in the class they name and in whether a package reader goes
 * along, and leave the work to _build(). Since every method is virtual, a derived builder can
 * replace one of them and inherit the rest. The element headers are included here because the
 * builder's own header only declares the classes.
 */
#include "gvz/package/XMLElementBuilder.h"

#include "gvz/package/Bookmark.h"
#include "gvz/package/BuildElement.h"
#include "gvz/package/CoordinateSystem.h"
#include "gvz/package/Dependency.h"
#include "gvz/package/FontResource.h"
#include "gvz/package/GraphicResource.h"
#include "gvz/package/ImageResource.h"
#include "gvz/package/Interface.h"
#include "gvz/package/Paper.h"
#include "gvz/package/Property.h"
#include "gvz/package/Resource.h"
#include "gvz/package/SignatureResource.h"
#include "gvz/package/Source.h"
#include "gvz/package/Units.h"

// The builds of the content and presentation elements sit with those elements.
namespace GVZToolkit {

// The builder has no data members to release, and the elements it has made belong to its callers.
GVZXMLElementBuilder::~GVZXMLElementBuilder() = default;

std::unique_ptr<GVZResource> GVZXMLElementBuilder::buildResource(const char** attributes,
                                                                 GVZPackageReader* packageReader)
{
    // The class is settled by the method called and not by the attributes, so a reader must pick
    // the method from the element's name first.
    return _build<GVZResource>(attributes, packageReader);
}

std::unique_ptr<GVZFontResource> GVZXMLElementBuilder::buildFontResource(const char** attributes,
                                                                         GVZPackageReader* packageReader)
{
    return _build<GVZFontResource>(attributes, packageReader);
}

std::unique_ptr<GVZImageResource> GVZXMLElementBuilder::buildImageResource(const char** attributes,
                                                                           GVZPackageReader* packageReader)
{
    return _build<GVZImageResource>(attributes, packageReader);
}

std::unique_ptr<GVZGraphicResource> GVZXMLElementBuilder::buildGraphicResource(const char** attributes,
                                                                               GVZPackageReader* packageReader)
{
    return _build<GVZGraphicResource>(attributes, packageReader);
}

std::unique_ptr<GVZSignatureResource> GVZXMLElementBuilder::buildSignatureResource(const char** attributes,
                                                                                   GVZPackageReader* packageReader)
{
    // Like the other resources, a signature resource is given the package reader along with its
    // attributes.
    return _build<GVZSignatureResource>(attributes, packageReader);
}

std::unique_ptr<GVZBookmark> GVZXMLElementBuilder::buildBookmark(const char** attributes)
{
    // A bookmark is built from its attributes alone, as are the elements in the methods below.
    return _build<GVZBookmark>(attributes);
}

std::unique_ptr<GVZDependency> GVZXMLElementBuilder::buildDependency(const char** attributes)
{
    return _build<GVZDependency>(attributes);
}

std::unique_ptr<GVZInterface> GVZXMLElementBuilder::buildInterface(const char** attributes)
{
    return _build<GVZInterface>(attributes);
}

std::unique_ptr<GVZPaper> GVZXMLElementBuilder::buildPaper(const char** attributes)
{
    return _build<GVZPaper>(attributes);
}

std::unique_ptr<GVZProperty> GVZXMLElementBuilder::buildProperty(const char** attributes)
{
    return _build<GVZProperty>(attributes);
}

std::unique_ptr<GVZSource> GVZXMLElementBuilder::buildSource(const char** attributes)
{
    return _build<GVZSource>(attributes);
}

std::unique_ptr<GVZUnits> GVZXMLElementBuilder::buildUnits(const char** attributes)
{
    return _build<GVZUnits>(attributes);
}

std::unique_ptr<GVZCoordinateSystem> GVZXMLElementBuilder::buildCoordinateSystem(const char** attributes)
{
    return _build<GVZCoordinateSystem>(attributes);
}

std::unique_ptr<GVZResourceRelationship>
GVZXMLElementBuilder::buildResourceRelationship(const char** attributes, GVZPackageReader* /*packageReader*/)
{
    // The package reader is not passed on here. The parameter still reaches an override, which can
    // make use of it.
    return _build<GVZResourceRelationship>(attributes);
}

} // namespace GVZToolkit
