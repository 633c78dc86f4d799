#include "gvz/package/ETavikSection.h"

#include "gvz/package/FontResource.h"
#include "gvz/package/GraphicResource.h"
#include "gvz/package/ImageResource.h"
#include "gvz/package/Interface.h"
#include "gvz/package/Property.h"
#include "gvz/package/Units.h"
#include "gvz/presentation/ContentPresentationResource.h"
#include "gvzcore/xml/XMLSerializer.h"

namespace GVZToolkit {

GVZETavikSection::GVZETavikSection(GVZString name, GVZString title, GVZPackageReader* packageReader)
    : GVZTypedSection(kType, std::move(name), std::move(title), packageReader)
{}

GVZETavikSection::~GVZETavikSection() = default;

std::unique_ptr<GVZInterface> GVZETavikSection::buildInterface()
{
    return allocate<GVZInterface>(u"Failed to allocate interface", GVZInterface::kETavik);
}

void GVZETavikSection::serializeXML(GVZXMLSerializer& serializer, std::uint32_t flags)
{
    if (!(flags & Serialize::kDescriptor))
        return GVZSection::serializeXML(serializer, flags);

    flags = startDescriptor(serializer, flags, u"Space", Serialize::kETavik);
    serializer.addAttribute(u"name", title());
    writePlotOrder(serializer);
    if (m_units)
        m_units->serializeXML(serializer, flags);
    GVZSection::serializeXML(serializer, flags);
    serializer.endElement();
}

double GVZETavikSection::provideOrder(double plotOrder)
{
    setPlotOrder(plotOrder);
    return plotOrder;
}

std::unique_ptr<GVZUnits> GVZETavikSection::provideUnits(std::unique_ptr<GVZUnits> units)
{
    if (units)
        m_units = std::move(units);
    return nullptr;
}

std::unique_ptr<GVZProperty> GVZETavikSection::provideProperty(std::unique_ptr<GVZProperty> property)
{
    readHiddenProperty(property.get());
    return keepProperty(std::move(property));
}

std::unique_ptr<GVZFontResource> GVZETavikSection::provideFontResource(std::unique_ptr<GVZFontResource> resource)
{
    return keepResource(std::move(resource));
}

std::unique_ptr<GVZGraphicResource>
GVZETavikSection::provideGraphicResource(std::unique_ptr<GVZGraphicResource> resource)
{
    return keepResource(std::move(resource));
}

std::unique_ptr<GVZImageResource> GVZETavikSection::provideImageResource(std::unique_ptr<GVZImageResource> resource)
{
    return keepResource(std::move(resource));
}

std::unique_ptr<GVZContentPresentationResource>
GVZETavikSection::provideContentPresentationResource(std::unique_ptr<GVZContentPresentationResource> resource)
{
    return keepResource(std::move(resource));
}

} // namespace GVZToolkit
