#pragma once

#include "gvz/Toolkit.h"
#include "gvz/package/Attributes.h"
#include "gvzcore/xml/XMLCallback.h"

#include <cstdint>

namespace GVZToolkit {

/// The base of every descriptor reader. It counts the depth and announces the root element; each document starts
/// afresh, with the filters that were set.
class GVZSectionDescriptorReader : public GVZXMLCallback
{
public:
    enum RootFlag : std::uint32_t
    {
        kRootAttributes = 0x1,
        kRootElement = 0x2,
        kRootAll = 0xFFFFFFFF,
    };

    explicit GVZSectionDescriptorReader(std::uint32_t rootFlags = kRootAll) noexcept : m_rootFlags(rootFlags) {}

    void notifyStartElement(const char* name, const char** attributes) override;
    void notifyEndElement(const char* name) override;
    void notifyStartDocument() override;

    /// Told the root's name as it stands. A root filter that returns false keeps this call from the reader behind it.
    virtual bool provideRootElement(const char* /*name*/) { return true; }
    virtual void _provideAttributes(const char** /*attributes*/) {}

    /// Borrows the root filter. A typed reader hides this by the setter of its own filter.
    void setFilter(GVZSectionDescriptorReader* rootFilter) noexcept { m_rootFilter = rootFilter; }

    /// The prefixes and URIs that the document read last declares: those of its root, then each prefix that an inner
    /// element declares first, in the order of the document.
    const NamespaceDeclarations::List& declaredNamespaces() const noexcept { return m_declaredNamespaces.list(); }

protected:
    /// The number of open elements.
    std::uint32_t depth() const noexcept { return m_depth; }

private:
    std::uint32_t m_rootFlags;
    GVZSectionDescriptorReader* m_rootFilter = nullptr;
    std::uint32_t m_depth = 0;
    NamespaceDeclarations m_declaredNamespaces;
};

} // namespace GVZToolkit
