/*
 * Keeps a property's texts, extra attributes and owners in one paged content behind m_content, and
 * a second copy of the owners in plain members. The constructor and the parser pool the texts and
 * store their handles; a getter fetches the handles through the proxy and follows one of them. A
 * change of ownership prepares the new lists first, then tells the primary owner where it is the
 * one affected, then writes the content, and sets the members last, so that a failure on the way
 * leaves both copies as they were. Deletion works from the members alone.
 */
#include "gvz/package/Property.h"

#include "gvz/package/Attributes.h"
#include "gvz/package/PropertyContent.h"
#include "gvzcore/StringPool.h"
#include "gvzcore/xml/XMLSerializer.h"

#include <algorithm>
#include <set>

namespace GVZToolkit {

namespace {

using Content = GVZProperty::tPropertyContent;
using Texts = Content::Texts;

struct TextAttribute
{
    std::string_view name;
    const GVZString* Texts::* handle;
};

/// In the order in which they are written.
constexpr std::array<TextAttribute, 5> kTextAttributes{{
    {"name", &Texts::name},
    {"value", &Texts::value},
    {"category", &Texts::category},
    {"type", &Texts::type},
    {"units", &Texts::units},
}};

// Returns the five handles by value, so that the caller holds nothing that points into the paged
// content once the access is over.
Texts textsOf(const Content& content) noexcept
{
    return content.texts;
}

void addExtraAttribute(GVZProperty& property, std::string_view name, std::string_view value)
{
    GVZString prefix = u"unknown";
    // The first colon separates, so "a:b:c" gives the prefix "a" and the name "b:c". A name that
    // starts with a colon is kept whole, under "unknown".
    if (const std::size_t colon = name.find(':'); colon != 0 && colon != std::string_view::npos) {
        prefix = GVZString(name.substr(0, colon));
        name.remove_prefix(colon + 1);
    }
    // An empty value, or a name such as "a:" with nothing after its colon, makes this throw.
    property.addXMLAttribute(GVZXMLNamespace(prefix, prefix), GVZString(name), GVZString(value));
}

void serializeExtraAttributes(GVZXMLSerializer& serializer, const Content::ExtraAttributes& extras)
{
    std::set<GVZString> written; // a repeated name would not be XML
    for (const auto& [bare, attributes] : extras) {
        const GVZString prefix = bare + u":";
        for (const auto& [name, value] : attributes) {
            // The joined name is what must be unique: the prefix "a" with the name "b:c" and the
            // prefix "a:b" with the name "c" both give "a:b:c", and the second is left out.
            if (written.insert(prefix + name).second)
                serializer.addAttribute(name, value, prefix);
        }
    }
}

// Keeps the list in order of address and without duplicates, which the binary searches in
// addOwner() and removeOwner() and the order of the stored record depend on.
void insertOwner(std::vector<GVZOwner*>& owners, GVZOwner* owner)
{
    const auto place = std::ranges::lower_bound(owners, owner);
    if (place == owners.end() || *place != owner)
        owners.insert(place, owner);
}

} // namespace

GVZProperty::GVZProperty() = default;

GVZProperty::GVZProperty(const GVZString& name, const GVZString& value, const GVZString& category,
                         const GVZString& type, const GVZString& units)
{
    GVZStringPool& pool = GVZStringPool::instance();
    const Texts texts{pool.insert(name), pool.insert(category), pool.insert(type), pool.insert(units),
                      pool.insert(value)};
    m_content.write([&](Content& content) { content.texts = texts; });
}

GVZProperty::GVZProperty(const GVZProperty& other)
    : GVZXMLBuildable(), GVZXMLSerializable(), IGVZOwnable(), m_content(other.m_content)
{}

GVZProperty::~GVZProperty()
{
    // Runs while m_content and the owner members still exist, so an owner may call back into the
    // property. The primary owner is not among those told.
    notifyOwnersOfDeletion();
}

const GVZString& GVZProperty::name() const
{
    return *m_content.read(textsOf).name;
}

const GVZString& GVZProperty::category() const
{
    return *m_content.read(textsOf).category;
}

const GVZString& GVZProperty::type() const
{
    return *m_content.read(textsOf).type;
}

const GVZString& GVZProperty::units() const
{
    return *m_content.read(textsOf).units;
}

const GVZString& GVZProperty::value() const
{
    return *m_content.read(textsOf).value;
}

void GVZProperty::addXMLAttribute(const GVZXMLNamespace& xmlNamespace, const GVZString& name, const GVZString& value)
{
    if (name.empty() || value.empty())
        throw GVZInvalidArgumentException(u"Attribute name and value parameters must be provided.");
    const GVZString& prefix = xmlNamespace.prefix();
    // A name that is added twice is kept twice, in order; the choice between them is made on
    // writing.
    m_content.write([&](Content& content) { content.attributes[prefix].emplace_back(name, value); });
}

void GVZProperty::parseAttributeList(const char** list)
{
    // This runs for every property of a package, so the texts are gathered first and stored in one access.
    std::array<const GVZString*, kTextAttributes.size()> taken{};
    // Overwrites the texts that were met and leaves the others as they are. Running it again
    // stores the same handles once more, which changes nothing.
    const auto storeTaken = [&] {
        m_content.write([&](Content& content) {
            for (std::size_t i = 0; i < taken.size(); ++i) {
                if (taken[i])
                    content.texts.*kTextAttributes[i].handle = taken[i];
            }
        });
    };

    for (const auto [name, value] : Attributes(list, kSectionPrefixes)) {
        // A name that is not in the table gives its size, 5, as the index.
        const std::size_t i = std::ranges::find(kTextAttributes, name, &TextAttribute::name) - kTextAttributes.begin();
        // A second occurrence of one of the five fails this test too, and so becomes an extra
        // attribute; the first one counts as the text.
        if (i < taken.size() && !taken[i]) {
            taken[i] = GVZStringPool::instance().insertUTF8(value);
        } else {
            storeTaken(); // what came before stays set if this one is refused
            addExtraAttribute(*this, name, value);
        }
    }
    storeTaken();
}

void GVZProperty::serializeXML(GVZXMLSerializer& serializer, std::uint32_t flags)
{
    // A copy, because the serializer's stream must not run under the paging lock.
    const Content content = m_content.read([](const Content& paged) { return paged; });

    // The manifest flag alone fixes the prefix; in the other cases prefixIn() chooses it from the
    // flags.
    const bool inManifestOnly = (flags & Serialize::kManifest) && !(flags & Serialize::kPrefixedProperties);
    serializer.startElement(u"Property",
                            inManifestOnly ? Prefix::kGVZ : prefixIn(Serialize::kPrefixedProperties, flags));
    for (const auto& [name, handle] : kTextAttributes)
        serializer.addAttribute(GVZString(name), *(content.texts.*handle));
    serializeExtraAttributes(serializer, content.attributes);
    serializer.endElement();
}

void GVZProperty::own(GVZOwner& owner)
{
    GVZOwner* const previous = m_primaryOwner;
    if (previous == &owner)
        return;

    // Works on a copy throughout. With the primary owner A and the further owners {B}, own(B)
    // first makes the list {A, B}, then {A}, and B becomes the primary owner.
    Owners further = furtherOwners();
    if (previous)
        insertOwner(further, previous);
    std::erase(further, &owner);
    auto kept = keptCopy(further); // before the owner hears of the change, which then cannot fail for memory
    // The previous owner hears of this while owner() still returns it.
    notifyPrimaryOwnerOfChange();
    setOwners(&owner, std::move(further), std::move(kept));
}

bool GVZProperty::disown(GVZOwner& owner, bool forget)
{
    if (m_primaryOwner != &owner)
        return false;

    Owners further = furtherOwners();
    // Without `forget` the former primary owner stays as a further one and still hears of the
    // deletion.
    if (!forget)
        insertOwner(further, &owner);
    auto kept = keptCopy(further);
    notifyPrimaryOwnerOfChange();
    setOwners(nullptr, std::move(further), std::move(kept));
    return true;
}

void GVZProperty::addOwner(GVZOwner& owner)
{
    if (m_primaryOwner == &owner || (m_furtherOwners && std::ranges::binary_search(*m_furtherOwners, &owner)))
        return;

    Owners further = furtherOwners();
    insertOwner(further, &owner);
    auto kept = keptCopy(further);
    setOwners(m_primaryOwner, std::move(further), std::move(kept));
}

bool GVZProperty::removeOwner(GVZOwner& owner)
{
    // False is for the primary owner alone, which has to go through disown(). An owner that is not
    // known counts as removed.
    if (m_primaryOwner == &owner)
        return false;
    if (!m_furtherOwners || !std::ranges::binary_search(*m_furtherOwners, &owner))
        return true;

    // The owner may be on its way out, so it is forgotten even when the store cannot be brought up to date; the record
    // that then still names it is never acted on.
    std::erase(*m_furtherOwners, &owner);
    // An empty list must not stay behind: isWatched() and the loop in notifyOwnersOfDeletion()
    // take a pointer that is not null to mean at least one owner.
    if (m_furtherOwners->empty())
        m_furtherOwners.reset();
    ignoringFailure([&] {
        m_content.writeBeyondLimit([&](Content& content) noexcept { std::erase(content.furtherOwners, &owner); });
    });
    return true;
}

GVZProperty::Owners GVZProperty::furtherOwners() const
{
    return m_furtherOwners ? *m_furtherOwners : Owners();
}

std::unique_ptr<GVZProperty::Owners> GVZProperty::keptCopy(const Owners& further)
{
    return further.empty() ? nullptr : std::make_unique<Owners>(further);
}

void GVZProperty::setOwners(GVZOwner* primary, Owners further, std::unique_ptr<Owners> kept)
{
    // Everything is allocated first, so that only paging can fail, and then nothing has changed.
    m_content.write([&](Content& content) noexcept {
        content.owner = primary;
        // The list is moved into the content, which is why the members need `kept`, a copy of
        // their own.
        content.furtherOwners = std::move(further);
    });
    // Reached once the write has succeeded; neither assignment can throw, so the members and the
    // content change together.
    m_primaryOwner = primary;
    m_furtherOwners = std::move(kept);
}

void GVZProperty::notifyPrimaryOwnerOfChange()
{
    if (!m_primaryOwner)
        return;
    m_content.read(textsOf); // if paging fails, it does so before the owner has heard anything
    m_primaryOwner->notifyOwnerChanged(*this);
}

void GVZProperty::notifyOwnersOfDeletion() noexcept
{
    // One at a time: an owner that is told may remove others.
    while (m_furtherOwners) {
        GVZOwner* const owner = m_furtherOwners->front();
        // The owner leaves the list before it is told. A call that fails, or that comes back
        // through removeOwner(), therefore cannot make the loop tell it twice or run on without
        // end.
        m_furtherOwners->erase(m_furtherOwners->begin());
        if (m_furtherOwners->empty())
            m_furtherOwners.reset();
        ignoringFailure([&] { owner->notifyOwnableDeletion(*this); });
    }
}

} // namespace GVZToolkit
