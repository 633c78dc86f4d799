#include "gvzapp/Section.h"

#include "gvz/package/ObjectDefinition.h"
#include "gvz/package/Section.h"
#include "gvzapp/Document.h"
#include "gvzapp/GlobalSection.h"

namespace GVZApplicationFramework {

using namespace GVZToolkit;

GVZAppSection::GVZAppSection(GVZString type) : m_type(std::move(type)) {}

GVZAppSection::~GVZAppSection()
{
    leaveDocument();
    // The owner protocol leaves the primary owner out, but a host may delete a section that its document still owns.
    if (auto* document = dynamic_cast<GVZAppDocument*>(owner()))
        document->notifyOwnableDeletion(*this);
    _notifyOwnersOfDeletion();
    if (m_globalSection)
        m_globalSection->removeOwner(*this);
    releaseOwnable(*this, m_toolkitSection);
}

void GVZAppSection::bind(GVZSection* section)
{
    if (!section)
        throw GVZInvalidArgumentException(u"Section must be provided");
    section->own(*this);
    if (section != m_toolkitSection)
        releaseOwnable(*this, std::exchange(m_toolkitSection, section));
}

void GVZAppSection::associateGlobalSection(GVZAppGlobalSection* globalSection)
{
    if (globalSection == m_globalSection)
        return;
    if (globalSection)
        globalSection->addOwner(*this);
    if (m_globalSection)
        m_globalSection->removeOwner(*this);
    m_globalSection = globalSection;
}

void GVZAppSection::notifyOwnableDeletion(IGVZOwnable& ownable)
{
    if (&ownable == m_toolkitSection)
        m_toolkitSection = nullptr;
    if (&ownable == m_globalSection)
        m_globalSection = nullptr;
}

std::unique_ptr<GVZObjectDefinition> GVZAppSection::getObjectDefinition()
{
    if (!m_toolkitSection)
        throw GVZNullPointerException(u"No attached toolkit section");

    auto definition = m_toolkitSection->getObjectDefinition();
    if (GVZSection* global = m_globalSection ? m_globalSection->getToolkitSection() : nullptr)
        global->readObjectDefinition(*definition);
    return definition;
}

void GVZAppSection::getContentDefinition(GVZStringKeySkipList<GVZContent*>& contents)
{
    if (!m_toolkitSection)
        throw GVZNullPointerException(u"The toolkit section pointer is NULL, content cannot be loaded");
    m_toolkitSection->getContentDefinitions(contents, nullptr, true);
}

std::array<GVZAppMessage::Handler*, 4> GVZAppSection::documentLevelHandlers() noexcept
{
    return {handlerOf<GVZAppDocumentReadyMessage>(*this), handlerOf<GVZAppManifestReadyMessage>(*this),
            handlerOf<GVZAppManifestAvailableMessage>(*this), handlerOf<GVZAppResourceReadyMessage>(*this)};
}

void GVZAppSection::associateDocument(GVZAppDocument* document, GVZManifest* manifest)
{
    if (!document)
        throw GVZInvalidArgumentException(u"Document must be provided");
    document->watch(*this);

    if (document == m_document) {
        for (GVZAppMessage::Handler* handler : documentLevelHandlers())
            document->unregisterMessageHandler(handler);
        for (GVZAppMessage::Handler* handler : document->sectionLevelHandlers())
            unregisterMessageHandler(handler);
    } else {
        // What a relay registered goes too: the relay will only ever look in the new document.
        leaveDocument();
    }

    const auto documentHandlers = document->sectionLevelHandlers();
    m_document = document;
    m_manifest = manifest;
    m_wholeObject = dynamic_cast<const void*>(this);
    m_documentObjects = {dynamic_cast<const void*>(documentHandlers[0]),
                         dynamic_cast<const void*>(documentHandlers[1])};
    try {
        for (GVZAppMessage::Handler* handler : documentLevelHandlers())
            document->registerMessageHandler(handler);
        for (GVZAppMessage::Handler* handler : documentHandlers)
            registerMessageHandler(handler);
    } catch (...) {
        leaveDocument();
        throw;
    }
}

void GVZAppSection::leaveDocument() noexcept
{
    if (!m_document)
        return;
    std::exchange(m_document, nullptr)->unregisterHandlersOf(m_wholeObject);
    for (const void* object : m_documentObjects)
        unregisterHandlersOf(object);
}

GVZAppMessageDispatcher& GVZAppSection::audience() noexcept
{
    if (m_document)
        return *m_document;
    return *this;
}

} // namespace GVZApplicationFramework
