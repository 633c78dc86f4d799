#include "gvz/package/ContentManager.h"

#include "gvz/package/Content.h"
#include "gvzcore/xml/XMLSerializer.h"

#include <algorithm>

namespace GVZToolkit {

GVZContentManager::GVZContentManager(GVZPackageReader* packageReader) : m_packageReader(packageReader)
{
    m_idProvider.uuid(true);
}

GVZContentManager::~GVZContentManager()
{
    m_primaryContent = nullptr;
    // Each content leaves the index before it goes: deleting one may delete others that the manager watches, which it
    // then forgets.
    while (!m_contents.empty()) {
        GVZContent* const content = m_contents.begin()->second;
        m_contents.erase(m_contents.begin()->first);
        if (content->contentManager() == this)
            content->setContentManager(nullptr);
        // A content that its primary owner gave up would otherwise be nobody's to delete.
        if (!content->owner())
            content->own(*this);
        releaseOwnable(*this, content);
    }
    _notifyOwnersOfDeletion();
}

GVZContent* GVZContentManager::getContent(const GVZString& id)
{
    if (!id.empty())
        return m_contents.lookup(id);
    if (m_primaryContent)
        return m_primaryContent;
    if (!m_contents.empty())
        throw GVZUnexpectedException(u"PrimaryContent should not be NULL if a content exists");
    return m_packageReader ? nullptr : addContent();
}

GVZContent* GVZContentManager::addContent(const GVZString& id, GVZPackageReader* packageReader)
{
    if (GVZContent* existing = id.empty() ? nullptr : m_contents.lookup(id))
        return existing;
    const tAllocationFailure failure = u"Failed to allocate content";
    return insertContent(packageReader ? allocate<GVZContent>(failure, packageReader, id)
                                       : allocate<GVZContent>(failure, this, id));
}

GVZContent* GVZContentManager::insertContent(std::unique_ptr<GVZContent> content)
{
    if (!content)
        return nullptr;

    GVZContent* indexed = m_contents.lookup(content->id());
    if (!indexed) {
        content->setContentManager(this);
        content->own(*this);
        m_contents.insert(content->id(), content.get());
        indexed = content.release();
    }
    if (m_contents.size() == 1)
        m_primaryContent = indexed;
    return indexed;
}

void GVZContentManager::notifyOwnableDeletion(IGVZOwnable& ownable)
{
    const auto entry = std::ranges::find_if(m_contents, [&](const auto& held) { return held.second == &ownable; });
    if (entry == m_contents.end())
        return;
    if (entry->second == m_primaryContent)
        m_primaryContent = nullptr;
    m_contents.erase(entry->first);
}

void GVZContentManager::serializeXML(GVZXMLSerializer& serializer, std::uint32_t flags)
{
    if (!(flags & Serialize::kManifest) || m_contents.empty())
        return;

    serializer.startElement(u"Contents", Prefix::kGVZ);
    if (!m_primaryContent)
        throw GVZIllegalStateException(u"The content manager has content, but the primary content was not set");
    m_primaryContent->serializeXML(serializer, flags);
    for (const auto& [id, content] : m_contents) {
        if (content != m_primaryContent)
            content->serializeXML(serializer, flags);
    }
    serializer.endElement();
}

} // namespace GVZToolkit
