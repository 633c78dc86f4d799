#pragma once

#include "evarncore/ZrEVarnGlobalSection.h"
#include "host/document/Document.h"
#include "host/package/PackageReader.h"
#include "host/pageobjects/PageObjectClasses.h"
#include "host/viewer/Sheet.h"

#include <deque>

namespace Host {

/// One open package, driven through the component's exports as a viewer does it. It prints nothing.
///
///     Viewer viewer(GVZFile(u"plans.gvz"));
///     for (Sheet& sheet : viewer.sheets())
///         if (SUCCEEDED(sheet.load()))
///             show(sheet.contents());
///
/// Make, use and destroy it on one thread; each thread may have viewers of its own. Destroying it aborts the loads that
/// still run, and tears every section down.
class Viewer
{
public:
    /// A section of the manifest.
    struct Entry
    {
        GVZToolkit::GVZSection* section;
        /// Null unless the section is a sheet.
        Sheet* sheet = nullptr;
        /// The same for the sheets' global section.
        ZrEVarnGlobalSection* global = nullptr;
        /// Why the section could not be opened; empty when it could.
        GVZCore::GVZString failure = {};
    };

    /// Reads the manifest and every descriptor of a known type, and leaves each sheet ready to load. Throws what
    /// reading the manifest throws, and when memory runs out. Damage to one section only shows in its entry.
    explicit Viewer(const GVZCore::GVZFile& file, GVZCore::GVZString password = {});
    /// The same from a stream that can seek, which must outlive the viewer.
    explicit Viewer(GVZCore::GVZInputStream& stream, GVZCore::GVZString password = {});
    ~Viewer();

    const GVZToolkit::GVZPackageReader::tPackageIdentity& identity() const noexcept { return m_identity; }
    /// The global sections and then the others, each in the manifest's order.
    const std::vector<Entry>& entries() const noexcept { return m_entries; }
    /// In the manifest's order.
    std::deque<Sheet>& sheets() noexcept { return m_sheets; }
    Document& document() noexcept { return m_document; }

    void walkBookmarks(const OutlineVisitor& visit) const;

private:
    void open();
    void enter(GVZToolkit::GVZSection& section);
    template <class Section>
    Section& attach(Section* created, GVZToolkit::GVZSection& toolkitSection);
    void prepare(Entry& entry);
    void deliver(Document::Section& section);

    // In this order, because the document deletes any section that is left in it, and a section needs all the rest.
    ComInitialization m_com;
    PageObjectClasses m_pageObjectClasses;
    CComPtr<IZrSceneHost> m_sceneHost = makeSceneHost();
    PackageReader m_package;
    GVZToolkit::GVZPackageReader::tPackageIdentity m_identity;
    ZrEVarnSection::MessageRelay m_sheetRelay;
    ZrEVarnGlobalSection::MessageRelay m_globalRelay;
    std::vector<Entry> m_entries;
    std::vector<const GVZToolkit::GVZBookmark*> m_bookmarkRoots;
    Listeners m_globalListeners;
    std::deque<Sheet> m_sheets;
    Document m_document{m_package};
};

} // namespace Host
