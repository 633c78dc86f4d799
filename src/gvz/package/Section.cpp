/*
 * Builds sections and keeps, next to the container's list of resources, a record of the content
 * ids that held resources have. addResource() makes that record, updateResourceContentMapping()
 * changes it together with the resource, and _detachResource() drops it before the resource may be
 * deleted. getResourceContentMapping() dereferences the recorded pointers, so no entry may outlive
 * its resource. While a section is read, the element builder removes a listed resource when a new
 * one with the same href arrives.
 */
#include "gvz/package/Section.h"

#include "gvz/package/Attributes.h"
#include "gvz/package/FontResource.h"
#include "gvz/package/ImageResource.h"
#include "gvz/package/Interface.h"

#include <algorithm>
#include <optional>

namespace GVZToolkit {

std::unique_ptr<GVZSection> GVZSection::Factory::build(const GVZString& type, const GVZString& name,
                                                       const GVZString& title, GVZPackageReader* packageReader)
{
    return allocate<GVZSection>(u"Failed to allocate new section", type, name, title, packageReader);
}

std::unique_ptr<GVZSection> GVZSection::Factory::build(const GVZString& name, const GVZString& title,
                                                       GVZPackageReader* packageReader)
{
    return Factory::build(m_type, name, title, packageReader);
}

GVZSection::GVZSection(GVZString type, GVZString name, GVZString title, GVZPackageReader* packageReader)
    : m_type(std::move(type)), m_name(std::move(name)), m_title(std::move(title)), m_packageReader(packageReader)
{}

GVZSection::~GVZSection()
{
    _notifyOwnersOfDeletion();
}

void GVZSection::parseAttributeList(const char** list)
{
    const Attributes attributes(list, kPackagePrefixes);
    attributes.read("name", m_name);
    attributes.read("type", m_type);
    attributes.read("title", m_title);
}

void GVZSection::rename(const GVZString& text)
{
    // Replaces the whole name: type "T" and text "1" give "T_1", whatever the name was.
    m_name = m_type + u"_" + text;
}

void GVZSection::setSource(const GVZSource& source)
{
    m_source = GVZSource(source.href(), source.provider(), source.objectID());
}

std::unique_ptr<GVZInterface> GVZSection::buildInterface()
{
    return nullptr;
}

GVZResource* GVZSection::addResource(GVZResource* resource, bool own, bool replace, bool deleteReplaced,
                                     const GVZResource* parent)
{
    // A resource that is held again keeps what was recorded for it when the container refuses it.
    std::optional<std::vector<GVZString>> recordedBefore;
    bool recorded = false;
    if (resource && !resource->contentIDs().empty()) {
        // The copy, which may throw, is made before the map is touched, so a failure here leaves
        // no half-made record.
        std::vector<GVZString> contentIDs = resource->contentIDs();
        const auto [entry, added] = m_resourceContentIDs.try_emplace(resource);
        if (!added)
            recordedBefore = std::move(entry->second);
        entry->second = std::move(contentIDs);
        recorded = true;
    }
    try {
        return GVZResourceContainer::addResource(resource, own, replace, deleteReplaced, parent);
    } catch (...) {
        // Looked up afresh, since a detach during the call may have erased the entry. With {a}
        // recorded before and {a, b} now, a refusal brings back {a}; a first record is erased.
        if (const auto entry = m_resourceContentIDs.find(resource); recorded && entry != m_resourceContentIDs.end()) {
            if (recordedBefore)
                entry->second = std::move(*recordedBefore);
            else
                m_resourceContentIDs.erase(entry);
        }
        throw;
    }
}

GVZResource* GVZSection::_detachResource(GVZResource* resource, bool deleteIfOwned)
{
    // Decided before the container's call, after which the resource may be deleted.
    const bool isLabelIcon = resource && resource == m_labelIconResource;
    m_resourceContentIDs.erase(resource);
    GVZResource* survivor = GVZResourceContainer::_detachResource(resource, deleteIfOwned);
    // Deleted, the caller's now or only watched, the icon leaves nothing that would tell the section of its end.
    if (isLabelIcon)
        m_labelIconResource = nullptr;
    return survivor;
}

// The null result converts to any pointer type, so a caller can hand over the resource and return
// null in one statement.
std::nullptr_t GVZSection::keepResource(std::unique_ptr<GVZResource> resource)
{
    if (resource)
        addResource(std::move(resource));
    return nullptr;
}

std::nullptr_t GVZSection::keepProperty(std::unique_ptr<GVZProperty> property)
{
    if (property)
        addProperty(std::move(property));
    return nullptr;
}

// Adds to what the mapping holds. A resource with object id "7" and recorded ids {a, b} gives the
// pairs (7, a) and (7, b), under the object id that it has at the time of the call.
void GVZSection::getResourceContentMapping(std::multimap<GVZString, GVZString>& mapping) const
{
    for (const auto& [resource, contentIDs] : m_resourceContentIDs) {
        for (const GVZString& contentID : contentIDs)
            mapping.emplace(resource->objectID(), contentID);
    }
}

// Swaps one id for another in the resource and, if it is held here, in the record: {a, b} with c
// for a becomes {b, c}. An empty old id only adds, an empty new one only removes.
void GVZSection::updateResourceContentMapping(GVZResource* resource, const GVZString& oldID, const GVZString& newID)
{
    if (!resource)
        throw GVZNullPointerException(u"The resource should not be null.");

    // Copied, because a caller may pass one of the resource's own ids.
    const auto [removed, added] = std::pair(oldID, newID);
    // Nothing would tell the section when a resource of someone else's is deleted, so that one is not recorded.
    std::vector<GVZString>* recorded = holdsResource(*resource) ? &m_resourceContentIDs[resource] : nullptr;
    if (!removed.empty()) {
        resource->removeContentID(removed);
        if (recorded)
            std::erase(*recorded, removed);
    }
    // The resource takes the id even when nothing is recorded, so addContentID() has to stand
    // before the test of the record. A duplicate gives false and isn't recorded twice.
    if (!added.empty() && resource->addContentID(added) && recorded)
        recorded->push_back(added);
}

void GVZSection::updateResourceContentMapping(const GVZString& objectID, const GVZString& oldID, const GVZString& newID)
{
    GVZResource* resource = findResourceByObjectID(objectID);
    if (!resource)
        throw GVZNullPointerException(u"A resource with the given object ID was not found.");
    updateResourceContentMapping(resource, oldID, newID);
}

// Lets the resource read last win: one listed under the same href is removed, and deleted if the
// section owns it. The new one must not be null and is only handed back, not added.
template <class Resource>
std::unique_ptr<Resource> GVZSection::ElementBuilder::makeRoomFor(std::unique_ptr<Resource> resource)
{
    if (GVZResource* listed = m_section.findResourceByHREF(resource->href()))
        m_section.removeResource(*listed, /*deleteIfOwned=*/true);
    return resource;
}

std::unique_ptr<GVZResource> GVZSection::ElementBuilder::buildResource(const char** attributes,
                                                                       GVZPackageReader* reader)
{
    // The base builder runs first, because its result supplies the href to look for.
    return makeRoomFor(GVZXMLElementBuilder::buildResource(attributes, reader));
}

std::unique_ptr<GVZFontResource> GVZSection::ElementBuilder::buildFontResource(const char** attributes,
                                                                               GVZPackageReader* reader)
{
    return makeRoomFor(GVZXMLElementBuilder::buildFontResource(attributes, reader));
}

std::unique_ptr<GVZImageResource> GVZSection::ElementBuilder::buildImageResource(const char** attributes,
                                                                                 GVZPackageReader* reader)
{
    return makeRoomFor(GVZXMLElementBuilder::buildImageResource(attributes, reader));
}

// Keeps the graphic type for the caller, since makeRoomFor() is a template over the resource's
// class.
std::unique_ptr<GVZGraphicResource> GVZSection::ElementBuilder::buildGraphicResource(const char** attributes,
                                                                                     GVZPackageReader* reader)
{
    return makeRoomFor(GVZXMLElementBuilder::buildGraphicResource(attributes, reader));
}

} // namespace GVZToolkit
