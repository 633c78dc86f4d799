#include "host/viewer/Viewer.h"

#include "evarncore/messages/SectionMessages.h"
#include "gvz/package/GlobalSection.h"
#include "gvz/package/Manifest.h"
#include "gvz/package/Role.h"
#include "gvz/package/reader/SectionDescriptorReader.h"

#include <algorithm>
#include <utility>

namespace Host {

using namespace GVZToolkit;

namespace {

/// For a section that the component does not serve. One of an unknown type is no descriptor reader.
void readDescriptorIfKnown(GVZSection& section)
{
    if (dynamic_cast<GVZSectionDescriptorReader*>(&section) && section.findResourcesByRole(Role::kDescriptor)->valid())
        section.readDescriptor();
}

template <class Object>
std::unique_ptr<Object> required(std::unique_ptr<Object> object)
{
    if (!object)
        throw std::bad_alloc();
    return object;
}

} // namespace

Viewer::UnservedSections::~UnservedSections()
{
    for (const Entry& entry : m_entries)
        if (entry.unserved)
            leave(*entry.unserved);
}

void Viewer::UnservedSections::watch(GVZSection& section)
{
    section.addOwner(*this);
}

void Viewer::UnservedSections::leave(GVZSection& section) noexcept
{
    section.removeOwner(*this);
}

void Viewer::UnservedSections::notifyOwnableDeletion(IGVZOwnable& ownable)
{
    for (Entry& entry : m_entries)
        if (entry.unserved == &ownable)
            entry.unserved = nullptr;
}

GVZSection* Viewer::Entry::section() const noexcept
{
    if (sheet)
        return sheet->section().getToolkitSection();
    return global ? global->getToolkitSection() : unserved;
}

Viewer::Viewer(const GVZFile& file, GVZString password, ViewerOptions options)
    : m_options(options), m_package(file, std::move(password))
{
    open();
}

Viewer::Viewer(GVZInputStream& stream, GVZString password, ViewerOptions options)
    : m_options(options), m_package(stream, std::move(password))
{
    open();
}

Viewer::~Viewer()
{
    for (Sheet& sheet : m_sheets)
        sheet.abortLoad();

    // Backwards, so that the global sections go after the sheets that they serve. Each entry leaves before its
    // section goes, as a handler may close other sheets meanwhile.
    while (!m_entries.empty()) {
        const Entry last = std::move(m_entries.back());
        m_entries.pop_back();
        tearDown(last);
    }
}

void Viewer::open()
{
    m_package.getPackageInfo(m_identity);
    GVZManifest* manifest = m_package.getManifest();
    if (const std::exception_ptr& failure = manifest->presentationsFailure()) {
        try {
            std::rethrow_exception(failure);
        } catch (...) {
            m_problems.push_back(u"cannot read its presentations: " + describeCurrentException());
        }
    }
    m_document.addRelay(SectionType::kEVarn, m_options.temporaryDocument ? m_temporarySheetRelay : m_sheetRelay);
    m_document.addRelay(SectionType::kEVarnGlobal, m_globalRelay);

    // A sheet is paired with its global section when it is added, so those come first.
    for (GVZSection* section : each(required(manifest->getGlobalSections())))
        enter(*section);
    for (GVZSection* section : each(required(manifest->getSections())))
        enter(*section);
    if (m_options.delivered)
        deliver();
}

void Viewer::enter(GVZSection& section)
{
    Entry entry;
    if (section.type() == SectionType::kEVarn) {
        entry.sheet = &m_sheets.emplace_back(attach(ZrEVarnSection::create(m_options.temporaryDocument), section));
        if (m_options.withScenes)
            throwIfFailed(entry.sheet->section().createScene(m_sceneHost.get()));
    } else if (section.type() == SectionType::kEVarnGlobal) {
        ZrEVarnGlobalSection* global = entry.global = &attach(ZrEVarnGlobalSection::create(), section);
        // The message comes again whenever the section turns ready.
        m_globalListeners.add<BookmarksFoundMessage>(*global, [this, global](const auto& found) {
            const BookmarkRoot told{global, found.bookmark};
            if (m_bookmarkRoots.empty() || m_bookmarkRoots.back() != told)
                m_bookmarkRoots.push_back(told);
        });
    } else {
        entry.unserved = &section;
    }
    m_entries.push_back(std::move(entry));
    // A handler may take the section from the manifest and delete it, and the entry must not keep it then.
    if (GVZSection* unserved = m_entries.back().unserved)
        m_unserved.watch(*unserved);
}

template <class Section>
Section& Viewer::attach(Section* created, GVZSection& toolkitSection)
{
    Section& section = m_document.add(required(std::unique_ptr<Section>(created)), toolkitSection);
    throwIfFailed(section.attach(&m_document));
    m_document.registerHandlers(section);
    return section;
}

void Viewer::deliver()
{
    // What a section hears on its way to ready may close sheets, whose entries then go: each is looked up afresh.
    const std::vector<Entry> waiting = m_entries;
    m_closing.reserve(m_sheets.size());

    m_delivering = true;
    try {
        m_document.announce(m_package.getManifest());
    } catch (...) {
        m_delivering = false;
        closeWaiting();
        throw;
    }
    closeWaiting();
    for (const Entry& entry : waiting) {
        prepare(entry);
        closeWaiting();
    }
    m_delivering = false;
}

void Viewer::prepare(const Entry& wanted)
{
    // The entry stays in place meanwhile: closes wait until the delivery of a section has come back.
    const auto entry = std::ranges::find_if(m_entries, [&](const Entry& other) {
        return other.sheet == wanted.sheet && other.global == wanted.global && other.unserved == wanted.unserved;
    });
    if (entry == m_entries.end())
        return;
    try {
        if (entry->sheet)
            takeToReady(entry->sheet->section());
        else if (entry->global)
            takeToReady(*entry->global);
        else
            readDescriptorIfKnown(*entry->unserved);
    } catch (...) {
        entry->failure = u"cannot read its descriptor: " + describeCurrentException();
        if (entry->sheet)
            entry->sheet->markDamaged(entry->failure);
    }
}

void Viewer::takeToReady(Document::Section& section)
{
    if (m_document.deliver(section))
        return;
    // A handler may have deleted the toolkit section on hearing of its descriptor.
    const GVZSection* toolkitSection = section.getToolkitSection();
    if (!toolkitSection)
        throw GVZNullPointerException(u"No attached toolkit section");
    // Only a resource makes a section ready.
    if (toolkitSection->resourceCount() > 0)
        throw GVZUnexpectedException(u"The section does not agree with the manifest");
}

void Viewer::close(const Sheet& sheet) noexcept
{
    const auto entry = std::ranges::find(m_entries, &sheet, &Entry::sheet);
    if (entry == m_entries.end())
        return;
    // A handler of the section that is being delivered may ask for this, and the section has to outlive the delivery.
    if (m_delivering) {
        if (std::ranges::find(m_closing, &sheet) == m_closing.end())
            m_closing.push_back(&sheet); // into room made for every sheet
        return;
    }
    // The entry leaves first: a handler may close other sheets while the section goes, and their entries go then.
    const Entry closing = std::move(*entry);
    m_entries.erase(entry);
    closing.sheet->abortLoad();
    tearDown(closing);
}

void Viewer::closeWaiting() noexcept
{
    const bool delivering = std::exchange(m_delivering, false);
    for (std::size_t next = 0; next < m_closing.size(); ++next)
        close(*m_closing[next]);
    m_closing.clear();
    m_delivering = delivering;
}

/// A section that cannot be unregistered stays in the document, which deletes it in the end.
void Viewer::tearDown(const Entry& entry) noexcept
{
    if (entry.sheet) {
        ignoringFailure([&] { entry.sheet->finishLoad(); });
        ZrEVarnSection& section = entry.sheet->section();
        section.detach();
        section.release();
        ignoringFailure([&] { m_document.destroy(section); });
    } else if (entry.global) {
        entry.global->detach();
        ignoringFailure([&] { m_document.destroy(*entry.global); });
    } else if (entry.unserved) {
        m_unserved.leave(*entry.unserved);
    }
}

void Viewer::walkBookmarks(const OutlineVisitor& visit) const
{
    for (const auto& [global, root] : m_bookmarkRoots) {
        // A handler may have deleted the toolkit section, and the tree with it.
        const auto* section = dynamic_cast<const GVZGlobalSection*>(global->getToolkitSection());
        if (section && section->bookmark() == root)
            walkOutline(*root, visit);
    }
}

} // namespace Host
