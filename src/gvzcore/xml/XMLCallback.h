#pragma once

#include "gvzcore/io/BufferInputStream.h"

#include <memory>

namespace GVZCore {

/// The base of every XML reader. Names come with their prefixes, and all text is UTF-8 that lives only for the call.
/// A callback may throw, and must be ready for a document that ends part way.
class GVZXMLCallback
{
public:
    virtual ~GVZXMLCallback() = default;

    /// `attributes` alternates names and values, and ends with null.
    virtual void notifyStartElement(const char* /*name*/, const char** /*attributes*/) {}
    virtual void notifyEndElement(const char* /*name*/) {}
    /// Never called: the parser does no namespace processing.
    virtual void notifyStartNamespace(const char* /*prefix*/, const char* /*uri*/) {}
    virtual void notifyEndNamespace(const char* /*prefix*/) {}
    /// One text node may arrive in several runs; `data` is not terminated.
    virtual void notifyCharacterData(const char* /*data*/, int /*length*/) {}
    /// Comes before the first event of each document: the place to drop what a failed one left behind.
    virtual void notifyStartDocument() {}

    /// Documents are read through `filter` from now on; null ends that.
    void adoptStreamFilter(std::unique_ptr<GVZBufferInputStream> filter) noexcept { m_filter = std::move(filter); }
    GVZBufferInputStream* streamFilter() const noexcept { return m_filter.get(); }

private:
    std::unique_ptr<GVZBufferInputStream> m_filter;
};

} // namespace GVZCore
