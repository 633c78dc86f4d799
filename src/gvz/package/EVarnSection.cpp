/*
 * Fills a sheet's section from the parts of its descriptor and writes it back as a "Page" element.
 * The provide methods store the order, colour, paper and object ID here, and hand properties and
 * resources to the keep functions of the base. serializeXML() then draws on that same state, with
 * the base class writing the rest of the content inside the element. Without the descriptor flag
 * the base does all the writing.
 */
#include "gvz/package/EVarnSection.h"

#include "gvz/package/ColorText.h"
#include "gvz/package/FontResource.h"
#include "gvz/package/GraphicResource.h"
#include "gvz/package/ImageResource.h"
#include "gvz/package/Interface.h"
#include "gvz/package/Paper.h"
#include "gvz/package/Property.h"
#include "gvz/presentation/ContentPresentationResource.h"
#include "gvzcore/xml/XMLSerializer.h"

namespace GVZToolkit {

GVZEVarnSection::GVZEVarnSection(GVZString name, GVZString title, GVZPackageReader* packageReader)
    : GVZTypedSection(kType, std::move(name), std::move(title), packageReader)
{}

// Defaulted here, where Paper.h is included, since destroying m_paper needs the complete type.
GVZEVarnSection::~GVZEVarnSection() = default;

void GVZEVarnSection::setPaper(const GVZPaper* paper)
{
    // The copy is made before the old paper is released, so passing the section's own paper()
    // works too.
    m_paper = paper ? allocate<GVZPaper>(u"Failed to allocate paper", *paper) : nullptr;
}

std::unique_ptr<GVZInterface> GVZEVarnSection::buildInterface()
{
    return allocate<GVZInterface>(u"Failed to allocate interface", GVZInterface::kEVarn);
}

void GVZEVarnSection::serializeXML(GVZXMLSerializer& serializer, std::uint32_t flags)
{
    if (!(flags & Serialize::kDescriptor))
        return GVZSection::serializeXML(serializer, flags);

    // The flags that come back replace the caller's, and both the paper and the base are written
    // with them. The attributes must follow at once, before any child element is begun.
    flags = startDescriptor(serializer, flags, u"Page", Serialize::kEVarn);
    serializer.addAttribute(u"objectId", objectID());
    // The title goes into "name" here, whereas a global section writes its name there.
    serializer.addAttribute(u"name", title());
    writePlotOrder(serializer);
    // White is written too: a missing colour reads back as black.
    serializer.addAttribute(u"color", colorText(m_color));
    if (m_paper)
        m_paper->serializeXML(serializer, flags);
    GVZSection::serializeXML(serializer, flags);
    serializer.endElement();
}

const char* GVZEVarnSection::provideObjectID(const char* objectID)
{
    m_objectID = objectID;
    return objectID;
}

double GVZEVarnSection::provideOrder(double plotOrder)
{
    setPlotOrder(plotOrder);
    return plotOrder;
}

std::uint32_t GVZEVarnSection::provideColor(std::uint32_t color)
{
    return m_color = color;
}

std::unique_ptr<GVZPaper> GVZEVarnSection::providePaper(std::unique_ptr<GVZPaper> paper)
{
    // Null leaves the present paper alone, unlike in setPaper(), where null removes it. A second
    // paper replaces the first.
    if (paper)
        m_paper = std::move(paper);
    return nullptr;
}

std::unique_ptr<GVZProperty> GVZEVarnSection::provideProperty(std::unique_ptr<GVZProperty> property)
{
    // The property has to be looked at before the next line moves it away, which leaves this
    // pointer null.
    readHiddenProperty(property.get());
    return keepProperty(std::move(property));
}

std::unique_ptr<GVZFontResource> GVZEVarnSection::provideFontResource(std::unique_ptr<GVZFontResource> resource)
{
    return keepResource(std::move(resource));
}

std::unique_ptr<GVZGraphicResource>
GVZEVarnSection::provideGraphicResource(std::unique_ptr<GVZGraphicResource> resource)
{
    return keepResource(std::move(resource));
}

std::unique_ptr<GVZImageResource> GVZEVarnSection::provideImageResource(std::unique_ptr<GVZImageResource> resource)
{
    return keepResource(std::move(resource));
}

std::unique_ptr<GVZContentPresentationResource>
GVZEVarnSection::provideContentPresentationResource(std::unique_ptr<GVZContentPresentationResource> resource)
{
    return keepResource(std::move(resource));
}

} // namespace GVZToolkit
