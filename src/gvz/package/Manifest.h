#pragma once

#include "gvz/package/Section.h"
#include "gvz/package/reader/ManifestReader.h"
#include "gvzcore/SkipList.h"

#include <exception>
#include <map>
#include <vector>

namespace GVZToolkit {

/// The root of a package's model: its interfaces, properties, sections, contents and presentations. It is filled by
/// parsing the manifest document into it, and takes no lock.
class GVZManifest : public GVZManifestReader, public GVZXMLSerializable, public GVZPropertyContainer
{
public:
    /// Walks the manifest's own lists, so it ends with any section that is added or deleted.
    using SectionIterator = GVZIterator<GVZSection*>;

    /// Borrows the package reader, which may be null for a manifest that is filled by hand.
    explicit GVZManifest(GVZPackageReader* packageReader = nullptr);
    ~GVZManifest() override;

    double version() const noexcept { return m_version; }
    const GVZString& objectID() const noexcept { return m_objectID; }
    GVZInterface* findInterface(const GVZString& objectID) const;
    /// Null only when another owner took it over and deleted it.
    GVZContentManager* getContentManager() const noexcept { return m_contentManager; }
    /// Null when the package has none, or when their document cannot be read.
    GVZPackageContentPresentations* getContentPresentations() const noexcept { return m_presentations.get(); }
    /// What reading the presentations document threw; null when it was read or there is none.
    const std::exception_ptr& presentationsFailure() const noexcept { return m_presentationsFailure; }

    /// The last section that was provided under this name, global or not; or null.
    GVZSection* findSectionByName(const GVZString& name) const;
    /// The sections of a type, global or not, in the manifest's order. Null only for lack of memory.
    std::unique_ptr<SectionIterator> findSectionsByType(const GVZString& type);
    /// The sections that are not global, in the manifest's order. Null only for lack of memory.
    std::unique_ptr<SectionIterator> getSections();
    /// The global sections, in the manifest's order. Null only for lack of memory.
    std::unique_ptr<SectionIterator> getGlobalSections();

    // The manifest keeps what it is given, or frees it, and returns null.
    double _provideVersion(double version) override;
    const char* _provideObjectID(const char* objectID) override;
    std::unique_ptr<GVZDependency> _provideDependency(std::unique_ptr<GVZDependency> dependency) override;
    /// The first interface of an object id wins.
    std::unique_ptr<GVZInterface> _provideInterface(std::unique_ptr<GVZInterface> documentInterface) override;
    std::unique_ptr<GVZProperty> _provideProperty(std::unique_ptr<GVZProperty> property) override;
    /// A section that has a primary owner stays that owner's, and is only watched.
    std::unique_ptr<GVZSection> _provideSection(std::unique_ptr<GVZSection> provided) override;
    std::unique_ptr<GVZContent> _provideContent(std::unique_ptr<GVZContent> content) override;
    /// Loads their document at once. One that cannot be read costs the presentations and no more, unless the password
    /// is wrong: a GVZInvalidPasswordException passes.
    std::unique_ptr<GVZPackageContentPresentations>
    _provideContentPresentations(std::unique_ptr<GVZPackageContentPresentations> presentations) override;

    /// Writes the manifest document, without an XML header. Throws GVZDoesNotExistException without an interface.
    void serializeXML(GVZXMLSerializer& serializer, std::uint32_t flags) override;

    void notifyOwnableDeletion(IGVZOwnable& ownable) override;

private:
    using SectionList = std::vector<GVZSection*>;

    void forgetSection(const GVZSection* section) noexcept;
    /// Takes the manager away from the sections too, which may outlive it.
    GVZContentManager* forgetContentManager();

    double m_version = 0;
    GVZString m_objectID;
    SectionList m_sections;
    SectionList m_globalSections;
    // The keys are copies, because a section may be renamed.
    GVZStringKeySkipList<GVZSection*> m_sectionsByName;
    std::map<GVZString, SectionList> m_sectionsByType;
    GVZStringKeySkipList<std::unique_ptr<GVZInterface>> m_interfaces;
    GVZContentManager* m_contentManager = nullptr;
    std::unique_ptr<GVZPackageContentPresentations> m_presentations;
    std::exception_ptr m_presentationsFailure;
};

} // namespace GVZToolkit
