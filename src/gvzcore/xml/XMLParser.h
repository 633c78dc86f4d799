#pragma once

#include "gvzcore/io/Stream.h"
#include "gvzcore/xml/XMLCallback.h"

#include <memory>

namespace GVZCore {

/// Pulls a document from a stream and pushes its events to a callback. It never opens an external entity, and refuses
/// entities that expand out of all proportion to the document.
class GVZXMLParser
{
public:
    /// The attributes that a document type may declare, and the bytes of all their defaults together. Each element
    /// pays for them again, so more than this is a GVZOverflowException.
    static constexpr std::size_t kMaxDeclaredAttributes = 256;
    static constexpr std::size_t kMaxDefaultBytes = 4096;

    /// Borrows the callback.
    explicit GVZXMLParser(GVZXMLCallback* callback) noexcept;
    virtual ~GVZXMLParser();

    /// Must precede each document. Throws GVZNullPointerException without a callback.
    void initializeParser();

    /// Reads the stream to its end, through the callback's filter if it has one. Malformed XML is a GVZIOException
    /// that names the line, and a repeated attribute a GVZXMLDuplicateAttributeException. What the stream or the
    /// callback throws ends the parse and passes unchanged.
    virtual void parseDocument(GVZInputStream& stream);

private:
    class Document;

    GVZXMLCallback* m_callback;
    std::unique_ptr<Document> m_document;
    bool m_finished = false;
};

/// Parses one whole document with a parser of its own.
void parseXMLStream(GVZInputStream& stream, GVZXMLCallback& callback);

} // namespace GVZCore
