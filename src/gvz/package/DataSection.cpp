#include "gvz/package/DataSection.h"

#include "gvz/package/FontResource.h"
#include "gvz/package/ImageResource.h"
#include "gvz/package/Interface.h"
#include "gvz/package/Property.h"
#include "gvz/presentation/ContentPresentationResource.h"
#include "gvzcore/xml/XMLSerializer.h"

namespace GVZToolkit {

GVZDataSection::GVZDataSection(GVZString name, GVZString title, GVZPackageReader* packageReader)
    : GVZTypedSection(kType, std::move(name), std::move(title), packageReader)
{}

std::unique_ptr<GVZInterface> GVZDataSection::buildInterface()
{
    return allocate<GVZInterface>(u"Failed to allocate interface", GVZInterface::kData);
}

void GVZDataSection::serializeXML(GVZXMLSerializer& serializer, std::uint32_t flags)
{
    if (!(flags & Serialize::kDescriptor))
        return GVZSection::serializeXML(serializer, flags);

    flags = startDescriptor(serializer, flags, u"Section", Serialize::kData);
    serializer.addAttribute(u"objectId", objectID());
    serializer.addAttribute(u"name", title());
    writePlotOrder(serializer);
    GVZSection::serializeXML(serializer, flags);
    serializer.endElement();
}

const char* GVZDataSection::provideObjectID(const char* objectID)
{
    m_objectID = objectID;
    return objectID;
}

double GVZDataSection::provideOrder(double plotOrder)
{
    setPlotOrder(plotOrder);
    return plotOrder;
}

std::unique_ptr<GVZProperty> GVZDataSection::provideProperty(std::unique_ptr<GVZProperty> property)
{
    readHiddenProperty(property.get());
    return keepProperty(std::move(property));
}

std::unique_ptr<GVZFontResource> GVZDataSection::provideFontResource(std::unique_ptr<GVZFontResource> resource)
{
    return keepResource(std::move(resource));
}

std::unique_ptr<GVZImageResource> GVZDataSection::provideImageResource(std::unique_ptr<GVZImageResource> resource)
{
    return keepResource(std::move(resource));
}

std::unique_ptr<GVZContentPresentationResource>
GVZDataSection::provideContentPresentationResource(std::unique_ptr<GVZContentPresentationResource> resource)
{
    return keepResource(std::move(resource));
}

} // namespace GVZToolkit
