/*
 * Keeps the resources and bookmark tree that sections share, and writes them under a "Global"
 * root. Each of the two concrete classes overrides serializeXML() only to call serializeIn() with
 * its own namespace flag. serializeIn() opens the root and calls back into the base class's
 * serializeXML() for the body.
 */
#include "gvz/package/GlobalSection.h"

#include "gvz/package/Bookmark.h"
#include "gvz/package/FontResource.h"
#include "gvz/package/GraphicResource.h"
#include "gvz/package/ImageResource.h"
#include "gvz/package/Property.h"
#include "gvzcore/xml/XMLSerializer.h"

namespace GVZToolkit {

GVZGlobalSection::GVZGlobalSection(GVZString type, GVZString name, GVZString title, GVZPackageReader* packageReader)
    : GVZTypedSection(std::move(type), std::move(name), std::move(title), packageReader)
{}

// The bookmark tree is deleted before the owners are told. Left to the member's own destruction,
// it would go only after this body, and an owner could still reach it through bookmark() while
// being told.
GVZGlobalSection::~GVZGlobalSection()
{
    // Owners tell a global section by its dynamic type, which is gone by the time the base would tell them.
    m_bookmark.reset();
    _notifyOwnersOfDeletion();
}

void GVZGlobalSection::serializeXML(GVZXMLSerializer& serializer, std::uint32_t flags)
{
    GVZSection::serializeXML(serializer, flags);
    if ((flags & Serialize::kDescriptor) && m_bookmark)
        m_bookmark->serializeXML(serializer, flags);
}

void GVZGlobalSection::serializeIn(std::uint32_t namespaceFlag, GVZXMLSerializer& serializer, std::uint32_t flags)
{
    // The class is named in this call and the one below to bypass virtual dispatch. A plain
    // serializeXML() would reach the derived override, which calls serializeIn() again without
    // end.
    if (!(flags & Serialize::kDescriptor))
        return GVZGlobalSection::serializeXML(serializer, flags);

    flags = startDescriptor(serializer, flags, u"Global", namespaceFlag);
    serializer.addAttribute(u"objectId", objectID());
    // The name, not the title, although it is the title that reading sets.
    serializer.addAttribute(u"name", name());
    GVZGlobalSection::serializeXML(serializer, flags);
    serializer.endElement();
}

std::unique_ptr<GVZFontResource> GVZGlobalSection::provideFontResource(std::unique_ptr<GVZFontResource> resource)
{
    return keepResource(std::move(resource));
}

std::unique_ptr<GVZGraphicResource>
GVZGlobalSection::provideGraphicResource(std::unique_ptr<GVZGraphicResource> resource)
{
    return keepResource(std::move(resource));
}

std::unique_ptr<GVZImageResource> GVZGlobalSection::provideImageResource(std::unique_ptr<GVZImageResource> resource)
{
    return keepResource(std::move(resource));
}

std::unique_ptr<GVZBookmark> GVZGlobalSection::provideBookmark(std::unique_ptr<GVZBookmark> bookmark)
{
    // Null keeps the tree already held, and a later tree replaces an earlier one, deleting it. The
    // result is null in either case, so nothing goes back to the caller.
    if (bookmark)
        m_bookmark = std::move(bookmark);
    return nullptr;
}

GVZEVarnGlobalSection::GVZEVarnGlobalSection(GVZString name, GVZString title, GVZPackageReader* packageReader)
    : GVZGlobalSection(kType, std::move(name), std::move(title), packageReader)
{}

void GVZEVarnGlobalSection::serializeXML(GVZXMLSerializer& serializer, std::uint32_t flags)
{
    serializeIn(Serialize::kEVarn, serializer, flags);
}

GVZETavikGlobalSection::GVZETavikGlobalSection(GVZString name, GVZString title, GVZPackageReader* packageReader)
    : GVZGlobalSection(kType, std::move(name), std::move(title), packageReader)
{}

void GVZETavikGlobalSection::serializeXML(GVZXMLSerializer& serializer, std::uint32_t flags)
{
    serializeIn(Serialize::kETavik, serializer, flags);
}

} // namespace GVZToolkit
