#include "host/viewer/Viewer.h"

#include "evarncore/messages/SectionMessages.h"
#include "gvz/package/Manifest.h"
#include "gvz/package/Role.h"
#include "gvz/package/reader/SectionDescriptorReader.h"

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

Viewer::Viewer(const GVZFile& file, GVZString password) : m_package(file, std::move(password))
{
    open();
}

Viewer::Viewer(GVZInputStream& stream, GVZString password) : m_package(stream, std::move(password))
{
    open();
}

Viewer::~Viewer()
{
    for (Sheet& sheet : m_sheets)
        sheet.abortLoad();

    // Backwards, so that the global sections go after the sheets that they serve.
    for (std::size_t index = m_entries.size(); index-- > 0;) {
        if (Sheet* sheet = m_entries[index].sheet) {
            ignoringFailure([&] { sheet->finishLoad(); });
            ZrEVarnSection& section = sheet->section();
            section.detach();
            section.release();
            ignoringFailure([&] { m_document.destroy(section); });
        } else if (ZrEVarnGlobalSection* global = m_entries[index].global) {
            global->detach();
            ignoringFailure([&] { m_document.destroy(*global); });
        }
    }
}

void Viewer::open()
{
    m_package.getPackageInfo(m_identity);
    GVZManifest* manifest = m_package.getManifest();
    m_document.addRelay(SectionType::kEVarn, m_sheetRelay);
    m_document.addRelay(SectionType::kEVarnGlobal, m_globalRelay);

    // A sheet is paired with its global section when it is added, so those come first.
    for (GVZSection* section : each(required(manifest->getGlobalSections())))
        enter(*section);
    for (GVZSection* section : each(required(manifest->getSections())))
        enter(*section);

    m_document.announce(manifest);
    for (Entry& entry : m_entries)
        prepare(entry);
}

void Viewer::enter(GVZSection& section)
{
    Entry entry{&section};
    if (section.type() == SectionType::kEVarn) {
        entry.sheet = &m_sheets.emplace_back(attach(ZrEVarnSection::create(/*temporaryDocument=*/false), section));
        throwIfFailed(entry.sheet->section().createScene(m_sceneHost.get()));
    } else if (section.type() == SectionType::kEVarnGlobal) {
        entry.global = &attach(ZrEVarnGlobalSection::create(), section);
        // The message comes again whenever the section turns ready.
        m_globalListeners.add<BookmarksFoundMessage>(*entry.global, [this](const auto& found) {
            if (m_bookmarkRoots.empty() || m_bookmarkRoots.back() != found.bookmark)
                m_bookmarkRoots.push_back(found.bookmark);
        });
    }
    m_entries.push_back(std::move(entry));
}

template <class Section>
Section& Viewer::attach(Section* created, GVZSection& toolkitSection)
{
    Section& section = m_document.add(required(std::unique_ptr<Section>(created)), toolkitSection);
    throwIfFailed(section.attach(&m_document));
    m_document.registerHandlers(section);
    return section;
}

void Viewer::prepare(Entry& entry)
{
    try {
        if (entry.sheet)
            deliver(entry.sheet->section());
        else if (entry.global)
            deliver(*entry.global);
        else
            readDescriptorIfKnown(*entry.section);
    } catch (...) {
        entry.failure = u"cannot read its descriptor: " + describeCurrentException();
        if (entry.sheet)
            entry.sheet->markDamaged(entry.failure);
    }
}

void Viewer::deliver(Document::Section& section)
{
    // Only a resource makes a section ready.
    if (!m_document.deliver(section) && section.getToolkitSection()->resourceCount() > 0)
        throw GVZUnexpectedException(u"The section does not agree with the manifest");
}

void Viewer::walkBookmarks(const OutlineVisitor& visit) const
{
    for (const GVZBookmark* root : m_bookmarkRoots)
        walkOutline(*root, visit);
}

} // namespace Host
