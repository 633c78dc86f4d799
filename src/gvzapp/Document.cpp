#include "gvzapp/Document.h"

#include "gvzapp/GlobalSection.h"

#include <algorithm>

namespace GVZApplicationFramework {

GVZAppSection*& GVZAppDocument::_SectionIterator::get()
{
    if (!valid())
        throw GVZDoesNotExistException(u"No more elements");
    return m_current = *m_position;
}

GVZAppDocument::~GVZAppDocument()
{
    releaseSections();
}

void GVZAppDocument::addSection(GVZAppSection* section, GVZAppSection* reference, bool after)
{
    if (!section)
        throw GVZInvalidArgumentException(u"Section must be provided");

    auto place = after ? m_sections.end() : m_sections.begin();
    if (reference) {
        if (!findMember(reference))
            throw GVZDoesNotExistException(u"Reference section does not belong to this document");
        place = std::next(std::ranges::find(m_sections, reference), after ? 1 : 0);
    }

    // All that can fail comes before the section joins the lists.
    m_spareEntry.resize(1);
    m_spareEntry.front() = section;
    auto* asGlobal = dynamic_cast<GVZAppGlobalSection*>(section);
    // The room grows in proportion, so that adding many global sections does not copy the list at each.
    if (asGlobal && m_globalSections.size() == m_globalSections.capacity())
        m_globalSections.reserve(2 * m_globalSections.size() + 1);
    Acquaintance& known = watch(*section);
    const auto serving =
        std::ranges::find(m_globalSections, section->getType(), &GVZAppGlobalSection::getAssociatedSectionType);
    if (serving != m_globalSections.end())
        section->associateGlobalSection(*serving);
    section->own(*this);

    m_sections.splice(place, m_spareEntry);
    if (asGlobal && !known.member)
        m_globalSections.push_back(asGlobal);
    known.member = true;
    ++known.listEntries;
}

GVZAppSection* GVZAppDocument::removeSection(GVZAppSection* section)
{
    Acquaintance* known = findMember(section);
    if (!known)
        throw GVZDoesNotExistException(u"Section not in document");
    unlink(*known);
    return section;
}

void GVZAppDocument::notifyOwnableDeletion(IGVZOwnable& ownable)
{
    const auto known = m_known.find(&ownable);
    if (known == m_known.end())
        return;
    while (known->second.listEntries > 0)
        unlink(known->second);
    m_known.erase(known);
}

void GVZAppDocument::releaseSections() noexcept
{
    // A section that is deleted takes itself out of the containers, and its handlers may delete others.
    while (!m_known.empty()) {
        GVZAppSection* section = m_sections.empty() ? m_known.begin()->second.section : m_sections.front();
        const bool member = findMember(section) != nullptr;
        if (section->m_document == this)
            section->leaveDocument();
        GVZAppDocument::notifyOwnableDeletion(*section);
        if (!member)
            section->disown(*this, true);
        releaseOwnable(*this, section);
    }
}

GVZAppDocument::Acquaintance& GVZAppDocument::watch(GVZAppSection& section)
{
    const auto [known, isNew] = m_known.try_emplace(&section, Acquaintance{.section = &section});
    try {
        section.addOwner(*this);
    } catch (...) {
        if (isNew)
            m_known.erase(known);
        throw;
    }
    return known->second;
}

GVZAppDocument::Acquaintance* GVZAppDocument::findMember(GVZAppSection* section)
{
    const auto known = m_known.find(section);
    return known != m_known.end() && known->second.member ? &known->second : nullptr;
}

GVZAppDocument::SectionList::iterator GVZAppDocument::firstEntryOf(const Acquaintance& known) noexcept
{
    if (known.listEntries != 1)
        return std::ranges::find(m_sections, known.section);
    // Sections mostly go in the order in which they came, or in the reverse: a walk from the front alone would grow
    // with the square of their number.
    for (auto front = m_sections.begin(), back = m_sections.end();; ++front) {
        if (*front == known.section)
            return front;
        if (*--back == known.section)
            return back;
    }
}

/// Ends the membership, and drops the section's first entry in the list.
void GVZAppDocument::unlink(Acquaintance& known) noexcept
{
    m_spareEntry.clear();
    m_spareEntry.splice(m_spareEntry.end(), m_sections, firstEntryOf(known));
    --known.listEntries;
    std::erase(m_globalSections, known.section);
    known.member = false;
}

} // namespace GVZApplicationFramework
