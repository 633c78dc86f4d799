#pragma once

#include "gvz/Toolkit.h"
#include "gvzcore/xml/XMLElement.h"

#include <cstdint>

// What all the elements of a package's documents share.
namespace GVZToolkit {

/// The flags of serializeXML(). They combine, and travel unchanged to an element's children.
namespace Serialize {

// The namespace of the section whose descriptor is being written; the first of these that is set gives the prefix.
inline constexpr std::uint32_t kEVarn = 0x1;
inline constexpr std::uint32_t kETavik = 0x2;
inline constexpr std::uint32_t kData = 0x8;
inline constexpr std::uint32_t kSignatures = 0x10;

// The document being written. An element that has no place in it writes nothing.
inline constexpr std::uint32_t kManifest = 0x100;
inline constexpr std::uint32_t kContentPresentation = 0x200;
inline constexpr std::uint32_t kDescriptor = 0x400;
inline constexpr std::uint32_t kContent = 0x1000;
inline constexpr std::uint32_t kSectionContent = 0x2000;

/// A derived element has written the start tag: its base adds its share, and leaves the element open.
inline constexpr std::uint32_t kElementOpen = 0x10000;

/// The documents in which properties and their containers carry a namespace prefix.
inline constexpr std::uint32_t kPrefixedProperties = kDescriptor | kContent | kSectionContent;

} // namespace Serialize

/// The prefixes that the format reserves, as the serializer takes them.
namespace Prefix {

inline constexpr char16_t kGVZ[] = u"gvz:";
inline constexpr char16_t kECommon[] = u"eCommon:";
inline constexpr char16_t kEVarn[] = u"eVarn:";
inline constexpr char16_t kETavik[] = u"eTavik:";
inline constexpr char16_t kData[] = u"Data:";
inline constexpr char16_t kSignatures[] = u"Signatures:";
inline constexpr char16_t kXMLNS[] = u"xmlns:";

} // namespace Prefix

/// An element that writes itself into a package's documents.
class GVZXMLSerializable : public GVZXMLSerializableBase
{
public:
    /// The prefix of the section namespace in `flags`, else the default prefix, else "gvz:".
    GVZString namespaceXML(std::uint32_t flags) const override;

protected:
    /// namespaceXML() when one of `documents` is being written, and no prefix otherwise.
    GVZString prefixIn(std::uint32_t documents, std::uint32_t flags) const;
};

/// A namespace of the package's author, for attributes of their own.
class GVZXMLNamespace : public GVZXMLNamespaceBase
{
public:
    /// Throws GVZInvalidArgumentException for an empty text, and for a built-in prefix given with its colon.
    GVZXMLNamespace(GVZString prefix, GVZString uri);
};

} // namespace GVZToolkit
