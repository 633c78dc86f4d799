#include "gvz/package/Manifest.h"

#include "gvz/package/Content.h"
#include "gvz/package/ContentManager.h"
#include "gvz/package/Dependency.h"
#include "gvz/package/GlobalSection.h"
#include "gvz/package/Interface.h"
#include "gvz/presentation/PackageContentPresentations.h"
#include "gvzcore/ansi/NumberText.h"
#include "gvzcore/xml/XMLSerializer.h"

#include <algorithm>
#include <span>
#include <utility>

namespace GVZToolkit {

namespace {

constexpr int kVersionDigits = 2;

std::unique_ptr<GVZManifest::SectionIterator> iteratorOver(std::span<GVZSection*> sections) noexcept
{
    using Iterator = GVZRangeIterator<GVZSection*, std::span<GVZSection*>::iterator>;
    try {
        return std::make_unique<Iterator>(sections);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

} // namespace

GVZManifest::GVZManifest(GVZPackageReader* packageReader) : GVZManifestReader(packageReader)
{
    auto manager = allocate<GVZContentManager>(u"Failed to allocate content manager", packageReader);
    manager->own(*this);
    m_contentManager = manager.release();
}

GVZManifest::~GVZManifest()
{
    m_interfaces.clear();

    // The sections go before the content manager, to which their resources hand back the contents that they own.
    GVZContentManager* manager = forgetContentManager();
    for (SectionList* list : {&m_globalSections, &m_sections}) {
        // Deleting one may delete others that the manifest watches, which it then forgets. Each leaves its place
        // before it goes, so that only those still to come can leave the list meanwhile.
        for (std::size_t next = 0; next < list->size(); ++next)
            releaseOwnable(*this, std::exchange((*list)[next], nullptr));
    }
    releaseOwnable(*this, manager);
}

GVZInterface* GVZManifest::findInterface(const GVZString& objectID) const
{
    const auto* found = m_interfaces.find(objectID);
    return found ? found->get() : nullptr;
}

GVZSection* GVZManifest::findSectionByName(const GVZString& name) const
{
    return m_sectionsByName.lookup(name);
}

std::unique_ptr<GVZManifest::SectionIterator> GVZManifest::findSectionsByType(const GVZString& type)
{
    const auto found = m_sectionsByType.find(type);
    return found == m_sectionsByType.end() ? iteratorOver({}) : iteratorOver(found->second);
}

std::unique_ptr<GVZManifest::SectionIterator> GVZManifest::getSections()
{
    return iteratorOver(m_sections);
}

std::unique_ptr<GVZManifest::SectionIterator> GVZManifest::getGlobalSections()
{
    return iteratorOver(m_globalSections);
}

double GVZManifest::_provideVersion(double version)
{
    return m_version = version;
}

const char* GVZManifest::_provideObjectID(const char* objectID)
{
    m_objectID = objectID;
    return objectID;
}

std::unique_ptr<GVZDependency> GVZManifest::_provideDependency(std::unique_ptr<GVZDependency> /*dependency*/)
{
    return nullptr;
}

std::unique_ptr<GVZInterface> GVZManifest::_provideInterface(std::unique_ptr<GVZInterface> documentInterface)
{
    if (documentInterface) {
        const GVZString objectID = documentInterface->objectID();
        m_interfaces.insert(objectID, std::move(documentInterface), /*replace=*/false);
    }
    return nullptr;
}

std::unique_ptr<GVZProperty> GVZManifest::_provideProperty(std::unique_ptr<GVZProperty> property)
{
    if (property)
        addProperty(std::move(property));
    return nullptr;
}

std::unique_ptr<GVZSection> GVZManifest::_provideSection(std::unique_ptr<GVZSection> provided)
{
    if (!provided)
        return nullptr;

    GVZSection* section = provided->owner() ? provided.release() : provided.get();
    // The section of the same name that this one displaces, and that takes its name back if this one cannot be taken.
    GVZSection* const earlier = m_sectionsByName.lookup(section->name());
    try {
        (dynamic_cast<GVZGlobalSection*>(section) ? m_globalSections : m_sections).push_back(section);
        m_sectionsByName.insert(section->name(), section);
        m_sectionsByType[section->type()].push_back(section);
        if (provided)
            section->own(*this);
        else
            section->addOwner(*this);
    } catch (...) {
        // The name is still filed, so this allocates nothing.
        if (earlier && earlier != section)
            m_sectionsByName.insert(section->name(), earlier);
        forgetSection(section);
        throw;
    }
    std::ignore = provided.release();
    section->setContentManager(m_contentManager);
    return nullptr;
}

std::unique_ptr<GVZContent> GVZManifest::_provideContent(std::unique_ptr<GVZContent> content)
{
    if (content && m_contentManager)
        m_contentManager->insertContent(std::move(content));
    return nullptr;
}

std::unique_ptr<GVZPackageContentPresentations>
GVZManifest::_provideContentPresentations(std::unique_ptr<GVZPackageContentPresentations> presentations)
{
    if (!presentations)
        return nullptr;
    m_presentations = std::move(presentations);
    m_presentationsFailure = nullptr;
    try {
        m_presentations->load();
    } catch (const GVZInvalidPasswordException&) {
        throw;
    } catch (const GVZException&) {
        // Half a document would pass for the whole.
        m_presentations.reset();
        m_presentationsFailure = std::current_exception();
    }
    return nullptr;
}

void GVZManifest::serializeXML(GVZXMLSerializer& serializer, std::uint32_t flags)
{
    const GVZString version = paddedGeneralText(m_version, kVersionDigits);
    serializer.startElement(u"Manifest", Prefix::kGVZ);
    serializer.addAttribute(u"gvz", u"GVZ-Manifest:" + version, Prefix::kXMLNS);
    // What the document read declared, under which its properties keep their attributes; its own prefix is declared
    // anew above.
    for (const auto& [prefix, uri] : declaredNamespaces()) {
        if (!prefix.empty() && prefix != u"gvz")
            serializer.addAttribute(prefix, uri, Prefix::kXMLNS);
    }
    serializer.addAttribute(u"version", version);
    serializer.addAttribute(u"objectId", m_objectID);

    if (m_interfaces.empty())
        throw GVZDoesNotExistException(u"There must be at least one document interface");
    serializer.startElement(u"Interfaces", Prefix::kGVZ);
    for (const auto& [objectID, documentInterface] : m_interfaces)
        documentInterface->serializeXML(serializer, flags);
    serializer.endElement();

    serializer.startElement(u"Properties", Prefix::kGVZ);
    for (const auto [name, property] : each(getProperties()))
        property->serializeXML(serializer, flags);
    serializer.endElement();

    if (m_contentManager)
        m_contentManager->serializeXML(serializer, flags);
    if (m_presentations && m_presentations->presentationCount() != 0)
        m_presentations->serializeXML(serializer, flags);

    serializer.startElement(u"Sections", Prefix::kGVZ);
    for (const SectionList* list : {&m_globalSections, &m_sections}) {
        for (GVZSection* section : *list)
            section->serializeXML(serializer, flags);
    }
    serializer.endElement();

    serializer.endElement();
}

void GVZManifest::notifyOwnableDeletion(IGVZOwnable& ownable)
{
    if (const auto* section = dynamic_cast<GVZSection*>(&ownable))
        forgetSection(section);
    else if (&ownable == m_contentManager)
        forgetContentManager();
    else
        GVZPropertyContainer::notifyOwnableDeletion(ownable);
}

// By identity, not by key: the section may have been renamed, and a later one may have taken its name.
void GVZManifest::forgetSection(const GVZSection* section) noexcept
{
    std::erase(m_globalSections, section);
    std::erase(m_sections, section);
    for (auto& [type, sections] : m_sectionsByType)
        std::erase(sections, section);

    // Most sections keep their names, and a walk over all of them for each that goes would grow with their square.
    if (m_sectionsByName.lookup(section->name()) == section) {
        m_sectionsByName.erase(section->name());
        return;
    }
    const auto named =
        std::ranges::find_if(m_sectionsByName, [&](const auto& entry) { return entry.second == section; });
    if (named != m_sectionsByName.end())
        m_sectionsByName.erase(named->first);
}

GVZContentManager* GVZManifest::forgetContentManager()
{
    for (const SectionList* list : {&m_globalSections, &m_sections}) {
        for (GVZSection* section : *list) {
            if (section->getContentManager() == m_contentManager)
                section->setContentManager(nullptr);
        }
    }
    return std::exchange(m_contentManager, nullptr);
}

} // namespace GVZToolkit
