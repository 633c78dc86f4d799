#pragma once

#include "gvz/Toolkit.h"
#include "gvzcore/ansi/String.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace GVZToolkit {

class GVZProperty;

/// The slots of a property container: one for each category and name that it has held, in the order in which they
/// first came. A package may hold millions, so they lie in one array that small containers search in turn, and past
/// a few a table of their positions finds them by hash and keeps their order of key. A position stays valid for as
/// long as the slots, but a reference into them lasts only until the next insert(). While nobody changes them, any
/// thread may read them.
class GVZPropertySlots
{
public:
    /// Stays when its property is removed, which keeps iterators valid and the category known.
    struct Slot
    {
        const GVZString* category; // the texts outlive the slots
        const GVZString* name;
        GVZProperty* property = nullptr;
        std::uint64_t sequence : 63 = 0; // the order of addition
        bool borrowed : 1 = false;
    };
    using Position = std::uint32_t;
    static constexpr Position kNone = UINT32_MAX;
    /// More additions than this are beyond any container.
    static constexpr std::uint64_t kLastSequence = (std::uint64_t{1} << 63) - 1;

    Position find(std::u16string_view category, std::u16string_view name) const;
    /// The slot of the category and name, which is added empty if there is none: `added` tells. Only the allocation
    /// can fail, and then nothing has changed.
    Position insert(const GVZString& category, const GVZString& name, bool& added);
    /// Takes back the slot that insert() has just added.
    void removeAdded() noexcept;

    /// The positions of the slots of one category, or of all for null, in order of category and name.
    std::vector<Position> inOrderOfKey(const GVZString* category) const;
    /// The positions of the slots of this name, in order of category.
    std::vector<Position> named(std::u16string_view name) const;
    /// Whether a slot holds a property of the category, or of any for null.
    static bool isOf(const Slot& slot, const GVZString* category) noexcept;

    Slot& operator[](Position position) noexcept { return m_slots[position]; }
    const Slot& operator[](Position position) const noexcept { return m_slots[position]; }
    std::size_t size() const noexcept { return m_slots.size(); }
    auto begin() noexcept { return m_slots.begin(); }
    auto end() noexcept { return m_slots.end(); }
    auto begin() const noexcept { return m_slots.begin(); }
    auto end() const noexcept { return m_slots.end(); }

private:
    /// How many are searched in turn.
    static constexpr std::size_t kFew = 16;

    /// A place in the table: a slot's position + 1, or 0 where there is none, and the hash of its key, which settles
    /// most comparisons without reaching the slot and its texts.
    struct Cell
    {
        Position entry = 0;
        std::uint32_t hash = 0;
    };

    static std::uint32_t hashOf(std::u16string_view category, std::u16string_view name) noexcept;
    void reserveOneMore();
    void rehash(std::size_t tableSize);
    /// Enters the slot in the table, which has room.
    void place(Position position, std::uint32_t hash) noexcept;

    /// The order of key of all the slots, which a few are sorted in afresh each time, and their order of name and
    /// then category, which is sorted only once somebody looks for a name.
    struct tOrder
    {
        std::atomic<bool> current = false;
        std::vector<Position> positions;
        std::atomic<bool> namesCurrent = false;
        std::vector<Position> byName;

        void forget() noexcept
        {
            current = false;
            namesCurrent = false;
        }
    };

    std::vector<Position> sorted(const GVZString* category) const;
    const std::vector<Position>& order() const;
    const std::vector<Position>& orderOfName() const;

    std::vector<Slot> m_slots;
    /// By hash, with linear probing. Empty while the slots are few.
    std::vector<Cell> m_table;
    /// Made with the table. Readers sort it after a change, one at a time.
    std::unique_ptr<tOrder> m_order;
};

} // namespace GVZToolkit
