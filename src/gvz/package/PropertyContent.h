#pragma once

#include "gvz/package/Property.h"

#include <map>
#include <utility>
#include <vector>

namespace GVZToolkit {

/// The part of a property that is paged.
struct GVZProperty::tPropertyContent
{
    /// (local name, value), in the order of addition, by namespace prefix without its colon.
    using ExtraAttributes = std::map<GVZString, std::vector<std::pair<GVZString, GVZString>>>;

    /// Handles of texts that live as long as the process. Equal texts need not have equal handles.
    struct Texts
    {
        const GVZString* name = &kNoText;
        const GVZString* category = &kNoText;
        const GVZString* type = &kNoText;
        const GVZString* units = &kNoText;
        const GVZString* value = &kNoText;

        bool operator==(const Texts&) const = default;
    };

    static const GVZString kNoText;

    tPropertyContent() = default;
    /// A copy belongs to another property, and so has no owners.
    tPropertyContent(const tPropertyContent& other) : texts(other.texts), attributes(other.attributes) {}
    tPropertyContent& operator=(const tPropertyContent&) = delete;

    Texts texts;
    /// The owners as the record holds them; the property acts on those that it keeps in memory.
    GVZOwner* owner = nullptr;
    /// In order of address, and without the primary owner, so that the usual property allocates no list.
    std::vector<GVZOwner*> furtherOwners;
    ExtraAttributes attributes;
};

/// Turns a content into a record of the paging store, and back. A record holds addresses, so it means nothing to
/// another process. Every handle, count and length has 64 bits, little-endian:
///
///     name, category, type, units, value, primary owner
///     the number of owners, and each of them in order of address, the primary one included
///     the number of prefixes, and for each: the prefix, the number of attributes, and each one's name and value
///
/// A text is its length in bytes, followed by its UTF-16 code units.
class GVZProperty::tPropertyArchive
{
public:
    /// Fills a new content. A record that is empty or cut short is a GVZUnexpectedException.
    static void load(GVZInputAdapter& store, std::int32_t key, tPropertyContent& content);
    /// Returns the key that the store used.
    static std::int32_t save(GVZOutputAdapter& store, const tPropertyContent& content, std::int32_t key);
};

} // namespace GVZToolkit
