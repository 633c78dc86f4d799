#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

/// What the host last heard of each of a sheet's markups, by its place in the order of their announcements: that it
/// left with the sheet, or that it is there. The host's thread only.
///
/// The markups are there at first. A detach announces those that are there as gone, and an attach those that are gone
/// as back. A handler of either may detach or attach the sheet again: the pass that this begins speaks for every markup
/// from then on, and the one under way goes no further, so that each markup is heard to leave and return in turn.
class MarkupStanding
{
public:
    enum class Way
    {
        kGone,
        kBack,
    };

    /// One walk over the markups in their order, announcing those that do not stand `way` yet.
    class Pass
    {
    public:
        Pass(MarkupStanding& standing, Way way) noexcept;
        Pass(const Pass&) = delete;
        Pass& operator=(const Pass&) = delete;

        /// For the next markup: whether it is to be announced. It then stands this pass's way. Throws std::bad_alloc.
        bool turns();
        /// Another pass has begun since, and this one must end.
        bool overtaken() const noexcept { return m_serial != m_standing.m_passes; }
        /// The pass has gone past its last markup: every markup stands this pass's way, also those that left the tree
        /// meanwhile. Does nothing once the pass is overtaken. A pass that a failure ends is not completed, so that the
        /// markups that it did not reach stand as the host last heard of them.
        void complete() noexcept;

    private:
        MarkupStanding& m_standing;
        Way m_way;
        std::uint64_t m_serial;
        std::size_t m_place = 0;
    };

    /// How many passes have begun, so that a caller can tell how many began while it waited.
    std::uint64_t passes() const noexcept { return m_passes; }
    /// Whether each markup stands `way` already, so that a pass that way would announce none.
    bool settled(Way way) const noexcept { return m_exceptions.empty() && m_gone == (way == Way::kGone); }

private:
    bool gone(std::size_t place) const noexcept;

    /// The markups stand as gone. A detach that completes sets it when it went past a markup, or found them gone
    /// already, and an attach that completes clears it, however many there are.
    bool m_gone = false;
    /// The places of the markups that stand the other way, while a pass is under way or once a failure ended one; no
    /// false at the end.
    std::vector<bool> m_exceptions;
    std::uint64_t m_passes = 0;
};
