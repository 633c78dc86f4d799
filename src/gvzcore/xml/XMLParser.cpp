#include "gvzcore/xml/XMLParser.h"

#include "gvzcore/ansi/NumberText.h"
#include "gvzcore/io/ReadFully.h"

#define XML_DTD // declares the settings for entities
#include <expat.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <exception>

namespace GVZCore {
namespace {

/// The least that each block hands to expat.
constexpr std::size_t kBlockBytes = 16384;

// A few deflated megabytes can stand for gigabytes of XML. docs/limits.md states these.
constexpr std::uint64_t kMaxDocumentBytes = 1 << 30;
/// A tag, comment or other token that expat still holds in part when a block ends.
constexpr std::uint64_t kMaxTokenBytes = 64 << 20;
constexpr std::uint64_t kGrowth = 7;
constexpr std::size_t kMaxElements = 10'000'000;
constexpr std::size_t kMaxDepth = 1'000'000;
/// Applies once a document has expanded to 8 MiB.
constexpr float kMaxEntityAmplification = 2;

constexpr const char16_t* kNoWorkBuffer = u"Failed to allocate work buffer";

/// Delivers a document without its very last byte when that is zero: some writers store their terminator. In UTF-16
/// that byte is half of the closing character, and stays.
class TerminatorTrimmer
{
public:
    explicit TerminatorTrimmer(GVZInputStream& source) noexcept : m_source(source) {}

    /// Fills `block` with up to `bytes` + 1 bytes, fewer only at the end of the document; 0 means the end.
    std::size_t read(char* block, std::size_t bytes)
    {
        const std::size_t held = m_holdingZero ? 1 : 0;
        block[0] = 0;
        std::size_t fresh = 0;
        while (fresh < bytes && !m_ended) {
            const std::size_t count = readWithin(m_source, block + held + fresh, bytes - fresh);
            m_ended = count == 0;
            for (std::size_t i = 0; i < count && m_seen < m_start.size(); ++i)
                m_start[m_seen++] = static_cast<unsigned char>(block[held + fresh + i]);
            fresh += count;
        }
        if (fresh == 0)
            return 0;
        m_holdingZero = block[held + fresh - 1] == 0 && !isUTF16();
        return held + fresh - (m_holdingZero ? 1 : 0);
    }

private:
    /// Such a document starts with a byte order mark, or with an ASCII character and its zero half.
    bool isUTF16() const noexcept
    {
        return m_seen == m_start.size() && (m_start[0] == 0 || m_start[1] == 0 || m_start[0] >= 0xFE);
    }

    GVZInputStream& m_source;
    std::array<unsigned char, 2> m_start{};
    std::size_t m_seen = 0;
    bool m_holdingZero = false;
    bool m_ended = false;
};

/// Routes a stream through a callback's filter, if there is one, for as long as it lives.
class Filtering
{
public:
    Filtering(GVZBufferInputStream* filter, GVZInputStream& stream) noexcept : m_filter(filter), m_stream(stream)
    {
        if (m_filter)
            m_filter->chainInputStream(stream);
    }
    Filtering(const Filtering&) = delete;
    ~Filtering()
    {
        if (m_filter)
            m_filter->chainInputStream(nullptr);
    }

    GVZInputStream& source() const noexcept { return m_filter ? *m_filter : m_stream; }

private:
    GVZBufferInputStream* m_filter;
    GVZInputStream& m_stream;
};

} // namespace

/// One run of expat over one document.
class GVZXMLParser::Document
{
public:
    Document(GVZXMLCallback& callback, std::uint64_t& scannedBytes)
        : m_callback(callback), m_scannedBytes(scannedBytes), m_expat(XML_ParserCreate(nullptr))
    {
        if (!m_expat)
            throw std::bad_alloc();
        XML_SetUserData(expat(), this);
        XML_SetBillionLaughsAttackProtectionMaximumAmplification(expat(), kMaxEntityAmplification);
        XML_SetElementHandler(expat(), startElement, endElement);
        XML_SetCharacterDataHandler(expat(), characterData);
        XML_SetAttlistDeclHandler(expat(), countDeclaredAttribute);
        XML_SetEntityDeclHandler(expat(), countDeclaredEntity);
    }

    /// False when expat refuses the document.
    bool parse(GVZInputStream& stream)
    {
        TerminatorTrimmer source(stream);
        for (;;) {
            const std::size_t bytes = nextBlockBytes();
            auto* block = static_cast<char*>(XML_GetBuffer(expat(), static_cast<int>(bytes + 1)));
            if (!block)
                throw GVZMemoryException(kNoWorkBuffer);
            const std::size_t count = source.read(block, bytes);
            m_scannedBytes += pendingBytes() + count;
            const XML_Status status = XML_ParseBuffer(expat(), static_cast<int>(count), count == 0);
            if (m_failure)
                std::rethrow_exception(m_failure);
            if (status != XML_STATUS_OK || count == 0)
                return status == XML_STATUS_OK;
            countBytes(count);
        }
    }

    XML_Error error() const noexcept { return XML_GetErrorCode(expat()); }

    GVZString errorText() const
    {
        return GVZString(XML_ErrorString(error())) + u" [line: " + decimalText(XML_GetCurrentLineNumber(expat())) +
               u"]";
    }

private:
    struct Free
    {
        void operator()(XML_Parser parser) const noexcept { XML_ParserFree(parser); }
    };

    XML_Parser expat() const noexcept { return m_expat.get(); }

    /// What expat holds of a token that the last block broke off in. It tries all of such a token again with each block
    /// (some releases wait for their input to double first), so a block must be at least as long as that, or a long
    /// token would cost the square of its length.
    std::uint64_t pendingBytes() const noexcept { return m_bytes - m_parsedBytes; }

    /// Seven times what is pending: a token of n bytes is then scanned about 8n/7 times in all, against 2n for blocks
    /// that only match it, and about n/7 of its bytes are copied as expat's buffer grows. No block takes the token past
    /// its limit.
    std::size_t nextBlockBytes() const noexcept
    {
        const std::uint64_t pending = pendingBytes();
        return static_cast<std::size_t>(
            std::max<std::uint64_t>(kBlockBytes, std::min(kGrowth * pending, kMaxTokenBytes - pending)));
    }

    /// Expat's position stays at the start of a token until it has all of it. A release that puts off another look at
    /// such a token may know no position meanwhile; the token then still starts where it did.
    void countBytes(std::size_t count)
    {
        m_bytes += count;
        if (const XML_Index position = XML_GetCurrentByteIndex(expat()); position >= 0)
            m_parsedBytes = static_cast<std::uint64_t>(position);
        if (m_bytes > kMaxDocumentBytes)
            throw GVZOverflowException(u"The XML document is too large");
        if (pendingBytes() > kMaxTokenBytes)
            throw GVZOverflowException(u"A tag or comment of the XML document is too long");
    }

    static void startElement(void* userData, const char* name, const char** attributes) noexcept
    {
        handle(userData, [&](Document& self) {
            if (++self.m_elements > kMaxElements)
                throw GVZOverflowException(u"The XML document has too many elements");
            if (++self.m_depth > kMaxDepth)
                throw GVZOverflowException(u"The XML document's elements are nested too deeply");
            self.m_callback.notifyStartElement(name, attributes);
        });
    }

    static void endElement(void* userData, const char* name) noexcept
    {
        handle(userData, [&](Document& self) {
            --self.m_depth;
            self.m_callback.notifyEndElement(name);
        });
    }

    static void characterData(void* userData, const char* data, int length) noexcept
    {
        handle(userData, [&](Document& self) { self.m_callback.notifyCharacterData(data, length); });
    }

    static void countDeclaredAttribute(void* userData, const char* /*element*/, const char* /*name*/,
                                       const char* /*type*/, const char* defaultValue, int /*required*/) noexcept
    {
        handle(userData, [defaultValue](Document& self) {
            self.m_defaultBytes += defaultValue ? std::strlen(defaultValue) : 0;
            if (++self.m_declaredAttributes > kMaxDeclaredAttributes || self.m_defaultBytes > kMaxDefaultBytes)
                throw GVZOverflowException(u"The document type's attribute declarations are too large");
        });
    }

    static void countDeclaredEntity(void* userData, const char* /*name*/, int isParameterEntity, const char* /*value*/,
                                    int /*length*/, const char* /*base*/, const char* /*systemID*/,
                                    const char* /*publicID*/, const char* /*notation*/) noexcept
    {
        // Expat expands an entity within an entity by recursion, at a few hundred bytes of stack a level, and never
        // opens one that is already open: so no chain is longer than the general entities declared, and the bound
        // leaves most of a 256 KiB thread stack to the callback. Parameter entities are never expanded.
        if (isParameterEntity)
            return;
        handle(userData, [](Document& self) {
            if (++self.m_generalEntities > GVZXMLParser::kMaxGeneralEntities)
                throw GVZOverflowException(u"The XML document declares too many entities");
        });
    }

    /// An exception must not cross expat's frames, so it waits in m_failure. A stopped expat may still finish the tag.
    static void handle(void* userData, auto action) noexcept
    {
        auto& self = *static_cast<Document*>(userData);
        if (self.m_failure)
            return;
        try {
            action(self);
        } catch (...) {
            self.m_failure = std::current_exception();
            XML_StopParser(self.expat(), XML_FALSE);
        }
    }

    GVZXMLCallback& m_callback;
    std::uint64_t& m_scannedBytes;
    std::unique_ptr<XML_ParserStruct, Free> m_expat;
    std::exception_ptr m_failure;
    std::uint64_t m_bytes = 0;
    std::uint64_t m_parsedBytes = 0;
    std::size_t m_elements = 0;
    std::size_t m_depth = 0;
    std::size_t m_declaredAttributes = 0;
    std::size_t m_defaultBytes = 0;
    std::size_t m_generalEntities = 0;
};

GVZXMLParser::GVZXMLParser(GVZXMLCallback* callback) noexcept : m_callback(callback) {}

GVZXMLParser::~GVZXMLParser() = default;

void GVZXMLParser::initializeParser()
{
    if (!m_callback)
        throw GVZNullPointerException(u"Callback Pointer is Null ");
    m_document = allocate<Document>(kNoWorkBuffer, *m_callback, m_scannedBytes);
    m_finished = false;
    m_scannedBytes = 0;
}

void GVZXMLParser::parseDocument(GVZInputStream& stream)
{
    if (m_finished)
        return;
    const std::unique_ptr<Document> document = std::move(m_document);
    if (!document)
        throw GVZIllegalStateException(u"The parser has not been initialized");

    const Filtering filtering(m_callback->streamFilter(), stream);
    m_callback->notifyStartDocument();
    m_finished = document->parse(filtering.source());
    if (m_finished)
        return;
    if (document->error() == XML_ERROR_DUPLICATE_ATTRIBUTE)
        throw GVZXMLDuplicateAttributeException(document->errorText().view());
    throw GVZIOException(document->errorText().view());
}

void parseXMLStream(GVZInputStream& stream, GVZXMLCallback& callback)
{
    GVZXMLParser parser(&callback);
    parser.initializeParser();
    parser.parseDocument(stream);
}

bool isReadableXMLName(std::string_view utf8)
{
    const std::unique_ptr<XML_ParserStruct, decltype(&XML_ParserFree)> expat(XML_ParserCreate(nullptr), XML_ParserFree);
    if (!expat)
        throw std::bad_alloc();
    // The name of the element read must be the whole text: one that holds a blank would pass as a name and attributes.
    struct Reading
    {
        std::string_view expected;
        bool same = false;
    } reading{utf8};
    XML_SetUserData(expat.get(), &reading);
    const auto startElement = [](void* data, const XML_Char* name, const XML_Char**) {
        auto& read = *static_cast<Reading*>(data);
        read.same = name == read.expected;
    };
    XML_SetElementHandler(expat.get(), startElement, nullptr);
    const std::string document = "<" + std::string(utf8) + "/>";
    void* const block = XML_GetBuffer(expat.get(), static_cast<int>(document.size()));
    if (!block)
        throw GVZMemoryException(kNoWorkBuffer);
    std::memcpy(block, document.data(), document.size());
    if (XML_ParseBuffer(expat.get(), static_cast<int>(document.size()), /*isFinal=*/1) == XML_STATUS_OK)
        return reading.same;
    // A name that the parser had no memory to read is no name that it refuses.
    if (XML_GetErrorCode(expat.get()) == XML_ERROR_NO_MEMORY)
        throw std::bad_alloc();
    return false;
}

} // namespace GVZCore
