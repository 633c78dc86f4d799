// The element builder's operations for the content library and the object definitions.

#include "gvz/package/BuildElement.h"
#include "gvz/package/Content.h"
#include "gvz/package/DefinedObject.h"
#include "gvz/package/SectionContentResource.h"

namespace GVZToolkit {

std::unique_ptr<GVZSectionContentResource>
GVZXMLElementBuilder::buildSectionContentResource(const char** attributes, GVZPackageReader* packageReader)
{
    return _build<GVZSectionContentResource>(attributes, packageReader);
}

std::unique_ptr<GVZDefinedObject> GVZXMLElementBuilder::buildDefinedObject(const char** attributes)
{
    return _build<GVZDefinedObject>(attributes);
}

std::unique_ptr<GVZDefinedObjectInstance> GVZXMLElementBuilder::buildDefinedObjectInstance(const char** attributes,
                                                                                           std::uint32_t sequence)
{
    // The sequence number is handed over at allocation, before the attributes are parsed. If the
    // parsing throws, the instance is destroyed on the way out.
    auto instance = allocate<GVZDefinedObjectInstance>(kElementNotAllocated, sequence);
    instance->parseAttributeList(attributes);
    return instance;
}

std::unique_ptr<GVZContent> GVZXMLElementBuilder::buildContent(const char** attributes, GVZPackageReader* packageReader)
{
    // The reader as first argument selects the constructor for a content that load() reads from
    // the package, which refuses a null reader.
    return _build<GVZContent>(attributes, packageReader, GVZString());
}

// References to base classes come back in `unresolved` as ids, not as links. The list must reach
// provideClass() together with the element, because the content takes the ids from there.
std::unique_ptr<GVZClass> GVZXMLElementBuilder::buildClass(const char** attributes, tUnresolvedList& unresolved)
{
    return _buildReferring<GVZClass>(attributes, unresolved);
}

std::unique_ptr<GVZFeature> GVZXMLElementBuilder::buildFeature(const char** attributes, tUnresolvedList& unresolved)
{
    return _buildReferring<GVZFeature>(attributes, unresolved);
}

std::unique_ptr<GVZEntity> GVZXMLElementBuilder::buildEntity(const char** attributes, tUnresolvedList& unresolved)
{
    return _buildReferring<GVZEntity>(attributes, unresolved);
}

// The entity named in `unresolved` must have been provided before this object is, or
// provideObject() throws.
std::unique_ptr<GVZObject> GVZXMLElementBuilder::buildObject(const char** attributes, tUnresolvedList& unresolved)
{
    return _buildReferring<GVZObject>(attributes, unresolved);
}

std::unique_ptr<GVZGroup> GVZXMLElementBuilder::buildGroup(const char** attributes, tUnresolvedList& unresolved)
{
    return _buildReferring<GVZGroup>(attributes, unresolved);
}

std::unique_ptr<GVZPropertySet> GVZXMLElementBuilder::buildPropertySet(const char** attributes,
                                                                       tUnresolvedList& unresolved)
{
    return _buildReferring<GVZPropertySet>(attributes, unresolved);
}

// An instance has no list of references: the id of its renderable goes to provideInstance() as a
// separate argument.
std::unique_ptr<GVZInstance> GVZXMLElementBuilder::buildInstance(const char** attributes)
{
    return _build<GVZInstance>(attributes);
}

} // namespace GVZToolkit
