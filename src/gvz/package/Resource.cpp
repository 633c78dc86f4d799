/*
 * Fills a resource from XML attributes, opens its bytes through the borrowed package reader and
 * writes it back as a manifest entry or a descriptor element. The less common values sit in
 * m_rarities, which get() reads and edit() or set() changes. The href is changed through setHRef()
 * even while parsing, so that the sinks hear of it. assignPublishedHRef() has to run before
 * serializeXML() if the new name is to be written. Writing a descriptor may open the stream to
 * measure an unknown size.
 */
#include "gvz/package/Resource.h"

#include "gvz/package/Attributes.h"
#include "gvz/package/reader/PackageReader.h"
#include "gvzcore/MIME.h"
#include "gvzcore/StringPool.h"
#include "gvzcore/ansi/NumberText.h"
#include "gvzcore/io/DecompressingInputStream.h"
#include "gvzcore/io/DecryptingInputStream.h"
#include "gvzcore/xml/XMLSerializer.h"

#include <algorithm>
#include <charconv>
#include <tuple>

namespace GVZToolkit {

namespace {

/// Ends the MIME type of an encrypted resource.
constexpr std::string_view kEncryptedMark = "-p";

/// Each graphics node of an object holds a copy of its resource's id.
constexpr std::size_t kMaxObjectIDChars = 256;

/// The role and MIME type of a resource that has none. It is not the pool's own empty text, so that making a resource,
/// which throws nothing, needs no pool.
const GVZString* noText() noexcept
{
    static const GVZString none;
    return &none;
}

/// The digits after any blanks and a plus sign. A size that is negative, too large or no number is not known: 0.
std::uint64_t sizeFrom(std::string_view text) noexcept
{
    // For blanks alone the search gives npos, which min() cuts to the length, so that
    // remove_prefix() stays in range.
    text.remove_prefix(std::min(text.find_first_not_of(" \t\n\v\f\r"), text.size()));
    if (text.starts_with('+'))
        text.remove_prefix(1);
    std::uint64_t size = 0;
    // An unsigned target makes a minus sign fail, and reading stops at the first character that is
    // no digit: " +42 KB" gives 42, "-5" gives 0.
    std::ignore = std::from_chars(text.data(), text.data() + text.size(), size); // leaves 0 when it fails
    return size;
}

// Reads the stream to its end and adds up what each read delivers. The initial 1 only lets the
// loop start and is overwritten before it is added: with full reads, 1500 bytes count as 1024 +
// 476.
std::uint64_t countBytes(GVZInputStream& stream)
{
    std::array<char, 1024> block{};
    std::uint64_t total = 0;
    // available() is only an estimate, so a read of nothing ends the count too.
    for (std::size_t delivered = 1; delivered != 0 && stream.available() != 0; total += delivered)
        delivered = stream.read(block.data(), block.size());
    return total;
}

} // namespace

GVZResource::GVZResource(GVZPackageReader* packageReader) noexcept
    : m_packageReader(packageReader), m_role(noText()), m_mime(noText())
{}

GVZResource::~GVZResource()
{
    // The sinks are forgotten first, so an owner that changes the href or removes its sink while
    // it is notified reaches none of them.
    m_firstSink = nullptr;
    if (!m_rarities.get().laterSinks.empty())
        m_rarities.edit().laterSinks.clear();
    _notifyOwnersOfDeletion();
}

void GVZResource::parseAttributeList(const char** list)
{
    const Attributes attributes(list, kSectionPrefixes);

    if (auto mime = attributes.find("mime")) {
        // "image/png-p" is kept as "image/png" with the encrypted flag set, from which
        // getInputStream() knows that it must decrypt.
        if (mime->ends_with(kEncryptedMark)) {
            mime->remove_suffix(kEncryptedMark.size());
            m_encrypted = true;
        }
        m_mime = GVZStringPool::instance().insertUTF8(*mime);
    }
    if (const auto href = attributes.find("href"))
        setHRef(GVZString(*href));
    if (const auto size = attributes.find("size"))
        m_size = sizeFrom(*size);
    if (const auto ids = attributes.find("contentIds", "contentId"))
        appendWords(*ids, m_rarities.edit().contentIDs);

    if (const auto role = attributes.find("role"))
        m_role = GVZStringPool::instance().insertUTF8(*role);
    if (GVZString title; attributes.read("title", title))
        setTitle(std::move(title));
    attributes.read("objectId", m_objectID);
    if (GVZString id; attributes.read("parentObjectId", id))
        setParentObjectID(std::move(id));
    if (GVZString id; attributes.read("internalId", id))
        m_rarities.set(&Rarities::internalID, std::move(id));
    // Holds for either id: 256 characters pass, 257 don't. The members are set by now, so the
    // exception leaves them changed.
    if (std::max(m_objectID.chars(), parentObjectID().chars()) > kMaxObjectIDChars)
        throw GVZOverflowException(u"A resource's object id is too long");
}

bool GVZResource::addContentID(const GVZString& id)
{
    if (std::ranges::find(contentIDs(), id) != contentIDs().end())
        return false;
    m_rarities.edit().contentIDs.push_back(id);
    return true;
}

// The id comes by value, since a reference to an element of the list would change while std::erase
// moves the others up.
bool GVZResource::removeContentID(GVZString id)
{
    return !contentIDs().empty() && std::erase(m_rarities.edit().contentIDs, id) != 0;
}

void GVZResource::assignPublishedHRef(const GVZString& sectionName, const GVZString& objectID)
{
    // Done before the test for a fixed href, so such a resource gets its object id as well.
    if (m_objectID.empty())
        m_objectID = objectID;
    if (!m_rarities.get().fixedHRef.empty())
        return;

    const GVZString extension = GVZMIME::GetExtension(mime().view().data());
    // Section "S_1", object id "42" and extension "png" give "S_1\42.png"; without an extension
    // the dot goes too.
    m_rarities.set(&Rarities::publishedHRef,
                   sectionName + u"\\" + objectID + (extension.empty() ? u"" : u".") + extension);
}

const GVZString* GVZResource::pooled(const GVZString& text)
{
    return text.empty() ? noText() : GVZStringPool::instance().insert(text);
}

std::unique_ptr<GVZInputStream> GVZResource::getInputStream(bool cache)
{
    if (!m_packageReader)
        return nullptr;

    auto stream = m_packageReader->extract(m_href, cache);
    if (!m_encrypted)
        return stream;
    if (!stream)
        return m_packageReader->extract(m_href, cache);

    // The stored bytes were compressed before they were encrypted, so decryption has to come
    // first. Each layer is given the stream beneath it.
    stream = allocate<GVZDecryptingInputStream>(u"Failed to allocate stream", std::move(stream),
                                                m_packageReader->password().getUTF8());
    return allocate<GVZDecompressingInputStream>(u"Failed to allocate stream", std::move(stream));
}

void GVZResource::setHRef(GVZString href)
{
    // Sinks hear this while m_href is still the old one, so that an index by href can drop its
    // entry before the second call files the new one. Both calls come even when the href stays the
    // same.
    forEachSink([this](NotificationSink& sink) { sink.notifyResourceHRefChanging(this); });
    m_href = std::move(href);
    forEachSink([this](NotificationSink& sink) { sink.notifyResourceHRefChanged(this); });
}

void GVZResource::addRelationship(std::unique_ptr<GVZResourceRelationship> relationship)
{
    // serializeRelationships() dereferences each entry without a test, so null must not get in.
    if (!relationship)
        throw GVZInvalidArgumentException(u"No resource relationship object provided");
    m_rarities.edit().relationships.push_back(std::move(relationship));
}

void GVZResource::addNotificationSink(NotificationSink* sink)
{
    const std::vector<NotificationSink*>& later = m_rarities.get().laterSinks;
    if (!sink || sink == m_firstSink || std::ranges::find(later, sink) != later.end())
        return;
    // Later sinks exist only while m_firstSink is set; forEachSink() dereferences it on the
    // strength of that.
    if (m_firstSink)
        m_rarities.edit().laterSinks.push_back(sink);
    else
        m_firstSink = sink;
}

void GVZResource::removeNotificationSink(NotificationSink* sink) noexcept
{
    // Only a resource with later sinks has room for them, so changing those allocates nothing.
    if (m_rarities.get().laterSinks.empty()) {
        if (sink == m_firstSink)
            m_firstSink = nullptr;
        return;
    }
    std::vector<NotificationSink*>& later = m_rarities.edit().laterSinks;
    if (sink != m_firstSink) {
        std::erase(later, sink);
    } else {
        // The next sink moves up, which keeps the first place filled: of A, B and C, removing A
        // leaves B first and C later.
        m_firstSink = later.front();
        later.erase(later.begin());
    }
}

void GVZResource::serializeXML(GVZXMLSerializer& serializer, std::uint32_t flags)
{
    const bool inDescriptor = (flags & Serialize::kDescriptor) != 0;
    const GVZString prefix = inDescriptor ? namespaceXML(flags) : Prefix::kGVZ;

    // A derived resource has opened a descriptor's element, inside which a manifest's entry has no place.
    if (inDescriptor && (flags & Serialize::kElementOpen)) {
        serializeResourceAttributes(serializer);
        return;
    }
    // With the descriptor flag set as well, the manifest form wins, though with the descriptor's
    // prefix.
    if (flags & Serialize::kManifest) {
        serializer.startElement(u"Resource", prefix);
        serializeLocation(serializer);
        serializer.endElement();
        return;
    }
    if (!inDescriptor || role() == Role::kDescriptor)
        return;

    serializer.startElement(u"Resource", prefix);
    serializeResourceAttributes(serializer);
    if (role() != Role::kObjectDefinition && role() != Role::kMarkupObjectDefinition)
        serializeProperties(serializer, flags);
    serializeRelationships(serializer, flags);
    serializer.endElement();
}

void GVZResource::serializeResourceAttributes(GVZXMLSerializer& serializer)
{
    if (role() == Role::kDescriptor)
        return;

    serializeLocation(serializer);
    serializer.addAttribute(u"title", title());
    // 0 stands for unknown, so a size once found is kept, while a resource that measures 0 is
    // measured again at the next writing.
    if (m_size == 0)
        m_size = measure();
    if (m_size != 0)
        serializer.addAttribute(u"size", decimalText(m_size));
    serializer.addAttribute(u"internalId", internalID());
    serializer.addAttribute(u"objectId", m_objectID);
    serializer.addAttribute(u"parentObjectId", parentObjectID());

    GVZString ids;
    // Each id gets a blank after it, the last one too: "a" and "b" become "a b ".
    for (const GVZString& id : contentIDs())
        ids.append(id + u" ");
    serializer.addAttribute(u"contentIds", ids);
}

void GVZResource::serializeProperties(GVZXMLSerializer& serializer, std::uint32_t flags)
{
    GVZPropertyContainer::serializeXML(serializer, flags);
}

void GVZResource::serializeRelationships(GVZXMLSerializer& serializer, std::uint32_t flags) const
{
    if (relationships().empty())
        return;

    const GVZString prefix = namespaceXML(flags);
    serializer.startElement(u"Relationships", prefix);
    for (const auto& relationship : relationships()) {
        serializer.startElement(u"Relationship", prefix);
        serializer.addAttribute(u"objectId", relationship->resourceID());
        serializer.addAttribute(u"type", relationship->type());
        serializer.endElement();
    }
    serializer.endElement();
}

void GVZResource::serializeLocation(GVZXMLSerializer& serializer) const
{
    serializer.addAttribute(u"role", role());
    serializer.addAttribute(u"mime", mime());
    const GVZString& published = publishedHRef();
    serializer.addAttribute(u"href", published.empty() ? m_href : published);
}

std::uint64_t GVZResource::measure()
{
    const auto stream = getInputStream(false);
    if (!stream)
        return 0;
    // What an encrypted resource stores is compressed, so its plain length shows only by reading
    // it through; for any other, available() is taken as the length.
    return m_encrypted ? countBytes(*stream) : stream->available();
}

} // namespace GVZToolkit
