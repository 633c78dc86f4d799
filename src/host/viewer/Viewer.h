#pragma once

#include "evarncore/ZrEVarnGlobalSection.h"
#include "host/document/Document.h"
#include "host/package/PackageReader.h"
#include "host/pageobjects/PageObjectClasses.h"
#include "host/viewer/Sheet.h"

#include <deque>

namespace Host {

/// Where a viewer departs from the usual road.
struct ViewerOptions
{
    /// Its sheets do not hear that they are ready: see ZrEVarnSection::TempDocMessageRelay.
    bool temporaryDocument = false;
    bool withScenes = true;
    /// Otherwise the sections are only attached, and wait for Viewer::deliver().
    bool delivered = true;
};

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
        /// Null once a handler has deleted it.
        GVZToolkit::GVZSection* section() const noexcept;

        /// Null unless the section is a sheet.
        Sheet* sheet = nullptr;
        /// The same for the sheets' global section.
        ZrEVarnGlobalSection* global = nullptr;
        /// The section, where the component serves neither kind, until a handler deletes it. That of a sheet or a
        /// global section is asked of it, as it hears when a handler deletes the section.
        GVZToolkit::GVZSection* unserved = nullptr;
        /// Why the section could not be opened; empty when it could.
        GVZCore::GVZString failure = {};
    };

    /// Reads the manifest and every descriptor of a known type, and leaves each sheet ready to load. Throws what
    /// reading the manifest throws, and when memory runs out. Damage to one section only shows in its entry, and damage
    /// to another document of the package in problems().
    explicit Viewer(const GVZCore::GVZFile& file, GVZCore::GVZString password = {}, ViewerOptions options = {});
    /// The same from a stream that can seek, which must outlive the viewer.
    explicit Viewer(GVZCore::GVZInputStream& stream, GVZCore::GVZString password = {}, ViewerOptions options = {});
    ~Viewer();

    /// Announces the manifest and takes each section to ready. Once, and only if opening was told not to.
    void deliver();
    /// Aborts the sheet's load and tears its section down. The sheet keeps its place in sheets(), but is of no more
    /// use, and its entry goes. Asked from a handler during deliver(), it does so once the section that is being
    /// delivered has come back.
    void close(const Sheet& sheet) noexcept;

    const GVZToolkit::GVZPackageReader::tPackageIdentity& identity() const noexcept { return m_identity; }
    /// What went wrong in the package as a whole, though it opened, in words for the user.
    const std::vector<GVZCore::GVZString>& problems() const noexcept { return m_problems; }
    /// The global sections and then the others, each in the manifest's order.
    const std::vector<Entry>& entries() const noexcept { return m_entries; }
    /// In the manifest's order.
    std::deque<Sheet>& sheets() noexcept { return m_sheets; }
    /// Its sections are the viewer's to destroy.
    Document& document() noexcept { return m_document; }

    void walkBookmarks(const OutlineVisitor& visit) const;

private:
    /// Watches the sections of the entries that hold them as `unserved`, and takes each out of its entry when it is
    /// deleted. It stops watching those that are left when it goes.
    class UnservedSections final : public GVZCore::GVZOwner
    {
    public:
        explicit UnservedSections(std::vector<Entry>& entries) noexcept : m_entries(entries) {}
        UnservedSections(const UnservedSections&) = delete;
        UnservedSections& operator=(const UnservedSections&) = delete;
        ~UnservedSections() override;

        /// Throws when memory runs out.
        void watch(GVZToolkit::GVZSection& section);
        void leave(GVZToolkit::GVZSection& section) noexcept;
        void notifyOwnableDeletion(GVZCore::IGVZOwnable& ownable) override;

    private:
        std::vector<Entry>& m_entries;
    };

    void open();
    void enter(GVZToolkit::GVZSection& section);
    template <class Section>
    Section& attach(Section* created, GVZToolkit::GVZSection& toolkitSection);
    /// Takes the section of the entry that was `wanted` to ready, unless that entry has gone.
    void prepare(const Entry& wanted);
    void takeToReady(Document::Section& section);
    void tearDown(const Entry& entry) noexcept;
    /// Closes the sheets whose closing was asked for during the last step of deliver().
    void closeWaiting() noexcept;

    // In this order, because the document deletes any section that is left in it, and a section needs all the rest.
    ViewerOptions m_options;
    ComInitialization m_com;
    PageObjectClasses m_pageObjectClasses;
    CComPtr<IZrSceneHost> m_sceneHost = makeSceneHost();
    PackageReader m_package;
    GVZToolkit::GVZPackageReader::tPackageIdentity m_identity;
    std::vector<GVZCore::GVZString> m_problems;
    ZrEVarnSection::MessageRelay m_sheetRelay;
    ZrEVarnSection::TempDocMessageRelay m_temporarySheetRelay;
    ZrEVarnGlobalSection::MessageRelay m_globalRelay;
    std::vector<Entry> m_entries;
    /// Destroyed before the entries that it reads and the package whose sections it watches.
    UnservedSections m_unserved{m_entries};
    bool m_delivering = false;
    std::vector<const Sheet*> m_closing; // of m_sheets, to be closed once the section being delivered has come back
    /// A tree that a global section told of, which stays its toolkit section's.
    struct BookmarkRoot
    {
        const ZrEVarnGlobalSection* global;
        const GVZToolkit::GVZBookmark* root;
        bool operator==(const BookmarkRoot&) const = default;
    };
    std::vector<BookmarkRoot> m_bookmarkRoots;
    Listeners m_globalListeners;
    std::deque<Sheet> m_sheets;
    Document m_document{m_package};
};

} // namespace Host
