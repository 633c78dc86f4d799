/*
 * Keeps one flag for all markups and a list of the places that differ from it, which a completed
 * pass folds back into the flag.
 */
#include "evarncore/sheet/MarkupStanding.h"

MarkupStanding::Pass::Pass(MarkupStanding& standing, Way way) noexcept
    : m_standing(standing), m_way(way), m_serial(++standing.m_passes)
{}

bool MarkupStanding::Pass::turns()
{
    const std::size_t place = m_place;
    const bool gone = m_way == Way::kGone;
    const bool turned = m_standing.gone(place) != gone;
    if (turned) {
        std::vector<bool>& exceptions = m_standing.m_exceptions;
        if (place >= exceptions.size())
            exceptions.resize(place + 1);
        // With m_gone false, a detach past two markups leaves {true, true} here, and complete()
        // turns that into m_gone alone.
        exceptions[place] = gone != m_standing.m_gone;
        // settled() reads an empty list as no exceptions, so no false may stay at the end.
        while (!exceptions.empty() && !exceptions.back())
            exceptions.pop_back();
    }
    ++m_place;
    return turned;
}

void MarkupStanding::Pass::complete() noexcept
{
    if (overtaken())
        return;
    m_standing.m_exceptions.clear();
    m_standing.m_gone = m_way == Way::kGone && (m_standing.m_gone || m_place > 0);
}

bool MarkupStanding::gone(std::size_t place) const noexcept
{
    return m_gone != (place < m_exceptions.size() && m_exceptions[place]);
}
