/*
 * Makes page objects for package resources, each of the class that fits, and files them in a
 * collection by href. addResourceObjects gets each object from makeResourceObject, and links
 * children to parents once all are there. The objects refer to the resources, which must therefore
 * outlive them.
 */
#include "evarncore/sheet/ResourceObjects.h"

#include "gvz/package/FontResource.h"
#include "gvz/package/ImageResource.h"
#include "gvz/package/Section.h"
#include "platform/com/Activation.h"

#include <unordered_map>

namespace {

const CLSID& classFor(const GVZResource& resource)
{
    if (dynamic_cast<const GVZFontResource*>(&resource))
        return CLSID_ZrFontResource;
    if (dynamic_cast<const GVZImageResource*>(&resource))
        return CLSID_ZrImageResource;
    if (dynamic_cast<const GVZGraphicResource*>(&resource))
        return CLSID_ZrGraphicResource;
    return CLSID_ZrResource;
}

} // namespace

bool isMarkupRole(std::u16string_view role) noexcept
{
    return role == Role::kVectorMarkup2D || role == Role::kRasterMarkup;
}

CComPtr<IZrResource> makeResourceObject(GVZResource& resource, bool completeTransform)
{
    CComPtr<IZrResource> object;
    if (FAILED(createInstance(classFor(resource), object)) ||
        FAILED(object->put_PackageResource(CComVariant::byReference(&resource))))
        return nullptr;
    // The transform mode is set on graphic resources only; the others are ready here.
    if (!dynamic_cast<const GVZGraphicResource*>(&resource))
        return object;

    const auto graphic = object.as<IZrGraphicResource>();
    const bool complete = completeTransform || isMarkupRole(resource.role().view());
    if (!graphic ||
        FAILED(graphic->put_TransformMode(complete ? ZrTransformMode::kComplete : ZrTransformMode::kStandard)))
        return nullptr;
    return object;
}

HRESULT makeKeyedCollection(CComPtr<IZrCollection>& collection)
{
    HRESULT result = createInstance(CLSID_ZrCollection, collection);
    if (SUCCEEDED(result))
        result = collection->put_Keyed(VARIANT_TRUE);
    // Also drops a collection that was created but could not be made keyed.
    if (FAILED(result))
        collection.reset();
    return result;
}

HRESULT addResourceObjects(IZrCollection& collection, const GVZSection& section,
                           std::span<GVZResource* const> resources, bool completeTransform)
{
    // Linking needs a second pass, because a child may come before its parent in resources. The
    // map leads from a resource to its object for that.
    std::unordered_map<const GVZResource*, CComPtr<IZrResource>> objects;
    for (GVZResource* resource : resources) {
        const CComPtr<IZrResource>& object = objects[resource] = makeResourceObject(*resource, completeTransform);
        // A failure ends the work at once, and objects added before it stay in the collection.
        const HRESULT added = object ? collection.Add(object.get(), CComBSTR(resource->href().view()).get()) : E_FAIL;
        if (FAILED(added))
            return added;
    }

    for (const auto& [resource, object] : objects) {
        if (resource->parentObjectID().empty())
            continue;
        // A parent that is not among resources has no entry here; the child then stays unlinked
        // and the call still succeeds.
        const auto parent = objects.find(section.findResourceByObjectID(resource->parentObjectID()));
        const HRESULT linked = parent == objects.end() ? S_OK : object->put_Parent(parent->second.get());
        if (FAILED(linked))
            return linked;
    }
    return S_OK;
}
