#pragma once

#include "gvzcore/io/Stream.h"
#include "gvzcore/xml/XMLCallback.h"

#include <memory>
#include <string_view>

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
    /// The general entities that a document may declare, which bounds how deeply they nest: more is a
    /// GVZOverflowException. Parameter entities are never expanded, and are not counted.
    static constexpr std::size_t kMaxGeneralEntities = 256;

    /// Borrows the callback.
    explicit GVZXMLParser(GVZXMLCallback* callback) noexcept;
    virtual ~GVZXMLParser();

    /// Must precede each document. Throws GVZNullPointerException without a callback.
    void initializeParser();

    /// Reads the stream to its end, through the callback's filter if it has one. Malformed XML is a GVZIOException
    /// that names the line, and a repeated attribute a GVZXMLDuplicateAttributeException. What the stream or the
    /// callback throws ends the parse and passes unchanged.
    virtual void parseDocument(GVZInputStream& stream);

    /// The bytes that the tokenizer was handed for the document so far: each block together with what it still held of
    /// a token from the blocks before. However long a token, this stays within a few times the document's length.
    std::uint64_t scannedBytes() const noexcept { return m_scannedBytes; }

private:
    class Document;

    GVZXMLCallback* m_callback;
    std::unique_ptr<Document> m_document;
    bool m_finished = false;
    std::uint64_t m_scannedBytes = 0;
};

/// Parses one whole document with a parser of its own.
void parseXMLStream(GVZInputStream& stream, GVZXMLCallback& callback);

/// Whether the parser reads `utf8` as the name of an element or attribute. Beyond ASCII it takes fewer characters in
/// names than later editions of XML allow, so a writer asks here before it writes such a name. Throws std::bad_alloc
/// when memory runs out for the parser.
bool isReadableXMLName(std::string_view utf8);

} // namespace GVZCore
