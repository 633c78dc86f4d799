/*
 * Builds a resource's URI on first use and caches it in the link.
 */
#include "gvz/presentation/utility/ResourceLink.h"

#include "gvz/package/Resource.h"
#include "gvz/package/Section.h"
#include "gvzcore/xml/XMLSerializer.h"

namespace GVZToolkit {

const GVZString& ResourceLink::ensureURI(GVZXMLSerializer& serializer)
{
    // A URI that is already set wins over the objects, so renaming the section after the first
    // call does not alter it.
    if (!uri.empty() || !resource)
        return uri;

    GVZString sectionPart;
    if (section) {
        if (section->name().empty())
            section->rename(serializer.nextUUID(false));
        sectionPart = u"section=" + section->name() + u"&";
    }
    // The id is stored in the resource itself, so other links to it produce the same one.
    if (resource->objectID().empty())
        resource->setObjectID(serializer.nextUUID(false));
    uri = sectionPart + u"resource=" + resource->objectID();
    return uri;
}

} // namespace GVZToolkit
