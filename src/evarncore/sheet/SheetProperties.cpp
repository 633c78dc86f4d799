/*
 * Gives locked access to the properties of the toolkit section behind m_section. The public
 * methods take m_lock and reach the section through container(), which fetches it anew at each
 * call, so it may be bound after construction. Whoever walks the properties gets copies made under
 * the lock, and needs no lock afterwards.
 */
#include "evarncore/sheet/SheetProperties.h"

#include "gvz/package/Section.h"
#include "gvzapp/Section.h"

#include <deque>

namespace {

constexpr char16_t kHiddenCategory[] = u"hidden";

class PropertySnapshot final : public ZrBaseSection::PropertyIterator
{
public:
    explicit PropertySnapshot(const GVZPropertyContainer& source)
    {
        // m_walk keeps pointers to the copies, and a deque leaves its elements in place when it
        // grows at the end; a vector could move them.
        for (auto [name, property] : each(source.getProperties()))
            m_walk.add(&m_copies.emplace_back(*property));
    }

    void reset() override { m_walk.reset(); }
    bool valid() override { return m_walk.valid(); }
    bool next() override { return m_walk.next(); }
    const GVZString& key() override { return value()->name(); }
    GVZProperty*& value() override { return m_walk.get(); }

private:
    std::deque<GVZProperty> m_copies;
    GVZCachingIterator<GVZProperty*> m_walk;
};

} // namespace

bool SheetProperties::hasHidden(const GVZString& name) const
{
    const std::lock_guard held(m_lock);
    // Tested first because container() throws without a section, where the answer here is just
    // false.
    return m_section.getToolkitSection() && container().findProperty(name, kHiddenCategory);
}

bool SheetProperties::hasInAnyCategory(const GVZString& name) const
{
    const std::lock_guard held(m_lock);
    if (!m_section.getToolkitSection())
        return false;
    for (auto [candidate, property] : each(container().getProperties())) {
        if (candidate == name)
            return true;
    }
    return false;
}

std::unique_ptr<ZrBaseSection::PropertyIterator> SheetProperties::snapshot() const
{
    const std::lock_guard held(m_lock);
    return std::make_unique<PropertySnapshot>(container());
}

void SheetProperties::add(std::unique_ptr<GVZProperty> property)
{
    const std::lock_guard held(m_lock);
    container().addProperty(std::move(property));
}

// Takes no lock itself: the callers hold m_lock, and a std::mutex must not be locked twice by one
// thread.
GVZPropertyContainer& SheetProperties::container() const
{
    GVZSection* section = m_section.getToolkitSection();
    if (!section)
        throw GVZNullPointerException(u"No attached toolkit section");
    return *section;
}
