#pragma once

#include "gvz/package/XML.h"

#include <map>
#include <source_location>

namespace GVZToolkit {

/// The namespaces that an author has declared on an element. It walks as (prefix, namespace) pairs in prefix order.
class AddedNamespaces
{
public:
    /// Throws GVZUnexpectedException, in the caller's name, for a prefix that is taken.
    const GVZXMLNamespace& add(const GVZString& prefix, const GVZString& uri,
                               const std::source_location& where = std::source_location::current())
    {
        const auto [entry, added] = m_byPrefix.try_emplace(prefix, prefix, uri);
        if (!added)
            throw GVZUnexpectedException(u"This namespace has already been defined.", where);
        return entry->second;
    }

    bool contains(const GVZString& prefix) const { return m_byPrefix.contains(prefix); }
    bool contains(const GVZString& prefix, const GVZString& uri) const
    {
        const auto entry = m_byPrefix.find(prefix);
        return entry != m_byPrefix.end() && entry->second.uri() == uri;
    }

    auto begin() const noexcept { return m_byPrefix.begin(); }
    auto end() const noexcept { return m_byPrefix.end(); }

private:
    std::map<GVZString, GVZXMLNamespace> m_byPrefix;
};

} // namespace GVZToolkit
