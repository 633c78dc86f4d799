#include "gvz/opc/PartContainer.h"

#include <algorithm>

namespace GVZToolkit {

OPCPartContainer::~OPCPartContainer()
{
    releaseParts();
}

void OPCPartContainer::notifyOwnableDeletion(IGVZOwnable& ownable)
{
    std::erase(m_parts, &ownable);
}

void OPCPartContainer::addPart(OPCPart& part, bool own)
{
    m_parts.reserve(m_parts.size() + 1);
    if (own)
        part.own(*this);
    else
        part.addOwner(*this);
    if (std::ranges::find(m_parts, &part) == m_parts.end())
        m_parts.push_back(&part);
}

void OPCPartContainer::releasePart(OPCPart& part) noexcept
{
    std::erase(m_parts, &part);
    releaseOwnable(*this, &part);
}

void OPCPartContainer::releaseParts() noexcept
{
    // One at a time, since deleting a part may take others off the list.
    while (!m_parts.empty())
        releasePart(*m_parts.front());
}

} // namespace GVZToolkit
