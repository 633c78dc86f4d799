#include "gvzcore/Owner.h"

#include "gvzcore/Exception.h"

#include <algorithm>
#include <utility>

namespace GVZCore {

namespace {

/// Makes room for one more owner, so that adding it cannot fail. The room grows in proportion, as it would by itself:
/// an ownable that many owners take over in turn would otherwise copy its whole list at each of them.
void makeRoomForOne(std::vector<GVZOwner*>& owners)
{
    if (owners.size() == owners.capacity())
        owners.reserve(2 * owners.size() + 1);
}

} // namespace

void GVZOwner::notifyOwnerChanged(IGVZOwnable&) {}

void GVZOwner::notifyOwnableDeletion(IGVZOwnable&) {}

void GVZOwnable::own(GVZOwner& owner)
{
    if (m_primary == &owner)
        return;
    GVZOwner* previous = m_primary;
    if (previous) {
        if (!std::ranges::binary_search(m_further, &owner))
            makeRoomForOne(m_further);
        previous->notifyOwnerChanged(*this);
    }
    GVZOwnable::removeOwner(owner);
    m_primary = &owner;
    if (previous)
        GVZOwnable::addOwner(*previous);
}

bool GVZOwnable::disown(GVZOwner& owner, bool forget)
{
    if (m_primary != &owner)
        return false;
    if (!forget)
        makeRoomForOne(m_further);
    owner.notifyOwnerChanged(*this);
    m_primary = nullptr;
    if (!forget)
        GVZOwnable::addOwner(owner);
    return true;
}

void GVZOwnable::addOwner(GVZOwner& owner)
{
    const auto place = std::ranges::lower_bound(m_further, &owner);
    if (m_primary != &owner && (place == m_further.end() || *place != &owner))
        m_further.insert(place, &owner);
}

bool GVZOwnable::removeOwner(GVZOwner& owner)
{
    const auto found = std::ranges::equal_range(m_further, &owner);
    m_further.erase(found.begin(), found.end());
    return m_primary != &owner;
}

void GVZOwnable::_notifyOwnersOfDeletion() noexcept
{
    while (!m_further.empty()) {
        GVZOwner* watcher = m_further.back();
        m_further.pop_back();
        ignoringFailure([&] { watcher->notifyOwnableDeletion(*this); });
    }
}

} // namespace GVZCore
