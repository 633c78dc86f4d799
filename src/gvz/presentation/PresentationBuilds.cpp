#include "gvz/package/BuildElement.h"
#include "gvz/presentation/ContentPresentation.h"
#include "gvz/presentation/ContentPresentationModelViewNode.h"
#include "gvz/presentation/ContentPresentationResource.h"
#include "gvz/presentation/ContentPresentationView.h"
#include "gvz/presentation/PackageContentPresentations.h"
#include "gvz/presentation/PropertyReference.h"

namespace GVZToolkit {

std::unique_ptr<GVZContentPresentationResource>
GVZXMLElementBuilder::buildContentPresentationResource(const char** attributes, GVZPackageReader* packageReader)
{
    return _build<GVZContentPresentationResource>(attributes, packageReader);
}

std::unique_ptr<GVZContentPresentation> GVZXMLElementBuilder::buildContentPresentation(const char** attributes)
{
    return _build<GVZContentPresentation>(attributes);
}

std::unique_ptr<GVZContentPresentationView> GVZXMLElementBuilder::buildContentPresentationView(const char** attributes)
{
    return _build<GVZContentPresentationView>(attributes);
}

std::unique_ptr<GVZPropertyReference> GVZXMLElementBuilder::buildPropertyReference(const char** attributes)
{
    return _build<GVZPropertyReference>(attributes);
}

std::unique_ptr<GVZContentPresentationNode> GVZXMLElementBuilder::buildContentPresentationNode(const char** attributes)
{
    return _build<GVZContentPresentationNode>(attributes);
}

std::unique_ptr<GVZContentPresentationReferenceNode>
GVZXMLElementBuilder::buildContentPresentationReferenceNode(const char** attributes)
{
    return _build<GVZContentPresentationReferenceNode>(attributes);
}

std::unique_ptr<GVZContentPresentationModelViewNode>
GVZXMLElementBuilder::buildContentPresentationModelViewNode(const char** attributes)
{
    return _build<GVZContentPresentationModelViewNode>(attributes);
}

std::unique_ptr<GVZPackageContentPresentations>
GVZXMLElementBuilder::buildPackageContentPresentations(const char** attributes, GVZPackageReader* packageReader)
{
    return _build<GVZPackageContentPresentations>(attributes, packageReader);
}

} // namespace GVZToolkit
