// How an application section follows the arrival of its resources.

#include "gvz/package/Manifest.h"
#include "gvz/package/Role.h"
#include "gvz/package/reader/DuplicateAttributeFilter.h"
#include "gvz/package/reader/SectionDescriptorReader.h"
#include "gvzapp/Section.h"

namespace GVZApplicationFramework {

using namespace GVZToolkit;

namespace {

constexpr char16_t kNoResponse[] = u"Failed to allocate message response";

/// Clears two flags when it goes out of scope.
struct FlagReset
{
    ~FlagReset() { first = second = false; }

    bool& first;
    bool& second;
};

/// The response to a resource-available message that stands for what the section's own handlers answered.
std::unique_ptr<GVZAppResourceAvailableMessage::Response> asAvailableResponse(ResponsePtr answer)
{
    using Response = GVZAppResourceAvailableMessage::Response;
    if (dynamic_cast<Response*>(answer.get()))
        return std::unique_ptr<Response>(static_cast<Response*>(answer.release()));

    auto response = allocate<Response>(kNoResponse);
    if (answer)
        response->status = answer->status;
    return response;
}

} // namespace

ResponsePtr GVZAppSection::handle(GVZAppDocumentReadyMessage& message)
{
    return ask(message);
}

ResponsePtr GVZAppSection::handle(GVZAppManifestReadyMessage& message)
{
    m_manifest = message.manifest;
    return ask(message);
}

ResponsePtr GVZAppSection::handle(GVZAppManifestAvailableMessage& message)
{
    return ask(message);
}

ResponsePtr GVZAppSection::handle(GVZAppResourceFoundMessage& message)
{
    if (!isBoundTo(message.section))
        return nullptr;
    ++m_resourcesFound;
    return ask(message);
}

ResponsePtr GVZAppSection::handle(GVZAppResourceReadyMessage& message)
{
    if (!isBoundTo(message.section))
        return nullptr;

    ResponsePtr response = ask(message);
    if (refuses(response) || !notifyResourcesReady())
        return response;

    if (const ResponsePtr ready = ask(GVZAppSectionReadyMessage(this))) {
        if (!response)
            response = allocate<GVZAppResourceReadyMessage::Response>(kNoResponse);
        response->status = ready->status;
    }
    return response;
}

ResponsePtr GVZAppSection::handle(GVZAppResourceAvailableMessage& message)
{
    if (!isBoundTo(message.section))
        return nullptr;

    auto response = asAvailableResponse(ask(message));
    if (response->status != GVZAppMessage::Response::kContinue)
        return response;

    GVZResource* resource = findResource(message.name);
    response->setResourceFound(resource != nullptr);
    if (!resource)
        return response;

    if (!m_descriptorRead && resource->role() == Role::kDescriptor) {
        // A descriptor that lists itself deletes the resource through which it was found.
        const bool ours = m_toolkitSection->holdsResource(*resource);
        readDescriptor(*resource, *response);
        if (GVZResource* held = findResource(message.name); held || ours)
            resource = held;
        // A handler that deleted the toolkit section leaves no section for the resource to be ready in.
        if (!resource || !m_toolkitSection)
            return response;
    }

    if (const ResponsePtr ready = audience().ask(GVZAppResourceReadyMessage(m_toolkitSection, resource)))
        response->status = ready->status;
    return response;
}

/// Until the descriptor is read, only the manifest knows the section's resources.
GVZSection* GVZAppSection::listingSection() const
{
    if (m_descriptorRead || !m_toolkitSection)
        return m_toolkitSection;
    return m_manifest ? m_manifest->findSectionByName(m_toolkitSection->name()) : nullptr;
}

GVZResource* GVZAppSection::findResource(const GVZString& href) const
{
    const GVZSection* section = listingSection();
    return section ? section->findResourceByHREF(href) : nullptr;
}

void GVZAppSection::readDescriptor(GVZResource& descriptor, GVZAppMessage::Response& response)
{
    m_descriptorRead = true;
    GVZSectionDescriptorReader* filter =
        announceDescriptor(GVZAppSectionDescriptorAvailableMessage(m_toolkitSection, &descriptor), response);
    if (response.status != GVZAppMessage::Response::kContinue)
        return;

    const auto read = [&] {
        if (!m_toolkitSection) // a handler has deleted it
            return;
        if (auto* ownReader = dynamic_cast<GVZSectionDescriptorReader*>(m_toolkitSection)) {
            ownReader->setFilter(filter);
            m_toolkitSection->readDescriptor(nullptr);
        } else if (filter) {
            m_toolkitSection->readDescriptor(filter);
        }
    };
    readTolerantly(read, read);
}

GVZSectionDescriptorReader* GVZAppSection::announceDescriptor(GVZAppSectionDescriptorAvailableMessage&& message,
                                                              GVZAppMessage::Response& response)
{
    const ResponsePtr answer = audience().ask(message);
    if (!answer)
        return nullptr;
    response.status = answer->status;
    const auto* offer = dynamic_cast<const GVZAppSectionDescriptorAvailableMessage::Response*>(answer.get());
    return offer ? offer->getDescriptorFilter() : nullptr;
}

void GVZAppSection::readTolerantly(const std::function<void()>& read, const std::function<void()>& reread)
{
    try {
        read();
        return;
    } catch (const GVZIOException& failure) {
        auto* callback = dynamic_cast<GVZXMLCallback*>(m_toolkitSection);
        if (!callback || viewOf(failure.message()).find(u"duplicate attribute") == std::u16string_view::npos)
            throw;
        callback->adoptStreamFilter(std::make_unique<GVZDuplicateAttributeFilter>());
    }
    reread();
}

bool GVZAppSection::notifyResourcesReady()
{
    // Each announcement comes back to this section, which so turns ready on the last one.
    if (m_announcing)
        return m_lastAnnounced;

    GVZSection* section = listingSection();
    if (!section)
        return false;
    if (m_manifest)
        return m_resourcesFound == section->resourceCount();
    // The descriptor was found too, as a stream that is none of the resources.
    return m_resourcesFound == section->resourceCount() + 1 && announceResources(*section);
}

bool GVZAppSection::announceResources(GVZSection& section)
{
    // By href, because a handler may replace or remove the resources that are still to come.
    std::vector<GVZString> hrefs;
    for (const auto [href, resource] : each(section.getResourcesByHREF()))
        hrefs.push_back(href);

    const FlagReset reset{m_announcing, m_lastAnnounced};
    m_announcing = true;
    for (const GVZString& href : hrefs) {
        m_lastAnnounced = &href == &hrefs.back();
        GVZResource* resource = findResource(href);
        if (resource && refuses(audience().ask(GVZAppResourceReadyMessage(m_toolkitSection, resource))))
            return false;
    }
    return true;
}

} // namespace GVZApplicationFramework
