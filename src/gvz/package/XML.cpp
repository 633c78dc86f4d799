/*
 * Chooses the prefix for an element from the serializing flags and guards the prefixes of added
 * namespaces.
 */
#include "gvz/package/XML.h"

namespace GVZToolkit {

GVZString GVZXMLSerializable::namespaceXML(std::uint32_t flags) const
{
    // The tests run in a fixed order: flags 0x418 hold both kData and kSignatures, and give
    // "Data:".
    if (flags & Serialize::kEVarn)
        return Prefix::kEVarn;
    if (flags & Serialize::kETavik)
        return Prefix::kETavik;
    if (flags & Serialize::kData)
        return Prefix::kData;
    if (flags & Serialize::kSignatures)
        return Prefix::kSignatures;
    return defaultNamespace().empty() ? GVZString(Prefix::kGVZ) : defaultNamespace();
}

GVZString GVZXMLSerializable::prefixIn(std::uint32_t documents, std::uint32_t flags) const
{
    // One shared bit is enough: kPrefixedProperties is 0x3400, so 0x410 yields "Signatures:" while
    // 0x110 yields an empty prefix.
    return (flags & documents) ? namespaceXML(flags) : GVZString();
}

GVZXMLNamespace::GVZXMLNamespace(GVZString prefix, GVZString uri)
    : GVZXMLNamespaceBase(std::move(prefix), std::move(uri))
{
    for (const char16_t* builtIn : {Prefix::kGVZ, Prefix::kEVarn, Prefix::kETavik, Prefix::kData, Prefix::kECommon}) {
        // The parameter has been moved from, so the check reads the prefix that the base stored.
        if (GVZXMLNamespaceBase::prefix() == builtIn)
            throw GVZInvalidArgumentException(u"Cannot provide a known GVZ namespace to this method.");
    }
}

} // namespace GVZToolkit
