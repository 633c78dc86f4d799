#pragma once

#include "gvzapp/MessageDispatcher.h"
#include "gvzcore/Iterator.h"
#include "gvzcore/Owner.h"

#include <array>
#include <list>
#include <unordered_map>
#include <vector>

namespace GVZApplicationFramework {

class GVZAppGlobalSection;
class GVZAppSection;

/// The base of the host's document: it owns the application sections of an open package, in the order in which the
/// viewer shows them, and is the dispatcher on which they exchange messages with the host. Used on one thread.
class GVZAppDocument : public GVZAppMessageDispatcher, public GVZOwner
{
public:
    using SectionList = std::list<GVZAppSection*>;

    /// Borrows the list, and must be reset after that has changed.
    class _SectionIterator : public GVZIterator<GVZAppSection*>
    {
    public:
        explicit _SectionIterator(const SectionList& sections) : m_sections(sections), m_position(sections.begin()) {}

        void reset() override { m_position = m_sections.begin(); }
        bool valid() override { return m_position != m_sections.end(); }
        bool next() override { return valid() && ++m_position != m_sections.end(); }
        GVZAppSection*& get() override;

    private:
        const SectionList& m_sections;
        SectionList::const_iterator m_position;
        GVZAppSection* m_current = nullptr;
    };

    ~GVZAppDocument() override;

    /// The two handlers that each attached section registers with itself, through which the document hears what the
    /// section says on its own dispatcher. They stay the same for the document's life.
    virtual std::array<GVZAppMessage::Handler*, 2> sectionLevelHandlers() = 0;

    /// Puts `section` before or after `reference`, or without one at the front or the end, pairs it with the first
    /// global section added that serves its type, and becomes its primary owner. Throws GVZInvalidArgumentException for
    /// a null section and GVZDoesNotExistException for a reference that is not in the document. After a throw the
    /// section is not in the document and still the caller's.
    void addSection(GVZAppSection* section, GVZAppSection* reference = nullptr, bool after = true);
    /// Hands `section` back, to be added again or deleted. It stays attached, and keeps its owner and its global
    /// section. Throws GVZDoesNotExistException when it is not in the document.
    GVZAppSection* removeSection(GVZAppSection* section);

    const SectionList& sections() const noexcept { return m_sections; }

    void notifyOwnableDeletion(IGVZOwnable& ownable) override;

protected:
    /// Detaches every section, and deletes those that are in the document and its own. The destructor does this too,
    /// but only after the members of a derived class are gone.
    void releaseSections() noexcept;

private:
    friend class GVZAppSection;

    /// A section that was ever added or attached, and so may point to this document.
    struct Acquaintance
    {
        GVZAppSection* section = nullptr;
        bool member = false;
        std::size_t listEntries = 0;
    };

    Acquaintance& watch(GVZAppSection& section);
    Acquaintance* findMember(GVZAppSection* section);
    /// The first entry of a section that has one.
    SectionList::iterator firstEntryOf(const Acquaintance& known) noexcept;
    void unlink(Acquaintance& known) noexcept;

    SectionList m_sections;
    /// The entry that was removed last, so that a section which only moves cannot be lost for lack of memory.
    SectionList m_spareEntry;
    std::vector<GVZAppGlobalSection*> m_globalSections;
    std::unordered_map<const IGVZOwnable*, Acquaintance> m_known;
};

} // namespace GVZApplicationFramework
