/*
 * Reads a font resource's attributes from the descriptor and writes them back as a "FontResource"
 * element. Two keyword tables translate between the enums and their words, and serve both
 * directions. What fonts share with other resources is left to GVZResource, as is all the writing
 * when the descriptor flag is not set.
 */
#include "gvz/package/FontResource.h"

#include "gvz/package/Attributes.h"
#include "gvzcore/xml/XMLSerializer.h"

namespace GVZToolkit {

namespace {

using Privilege = GVZFontResource::Privilege;
using CharacterCode = GVZFontResource::CharacterCode;

// A new privilege needs a row here as well as an enumerator, since both reading and writing look
// it up in this table.
constexpr Keyword<Privilege> kPrivileges[] = {
    {"previewPrint", Privilege::kPreviewPrint},
    {"editable", Privilege::kEditable},
    {"installable", Privilege::kInstallable},
    {"noEmbedding", Privilege::kNoEmbedding},
};

constexpr Keyword<CharacterCode> kCharacterCodes[] = {
    {"unicode", CharacterCode::kUnicode},
    {"symbol", CharacterCode::kSymbol},
    {"glyphIdx", CharacterCode::kGlyphIndex},
};

} // namespace

void GVZFontResource::parseAttributeList(const char** list)
{
    GVZResource::parseAttributeList(list);

    const Attributes attributes(list, kSectionPrefixes);
    attributes.read("canonicalName", m_canonicalName);
    attributes.read("logfontName", m_logfontName);
    attributes.read("request", m_request);
    attributes.read("privilege", m_privilege, kPrivileges);
    attributes.read("characterCode", m_characterCode, kCharacterCodes);
}

void GVZFontResource::serializeXML(GVZXMLSerializer& serializer, std::uint32_t flags)
{
    if (!(flags & Serialize::kDescriptor)) {
        GVZResource::serializeXML(serializer, flags);
        return;
    }

    serializer.startElement(u"FontResource", namespaceXML(flags));
    serializeResourceAttributes(serializer);
    // These values are passed on without a test for defaults: an untouched font gives
    // "noEmbedding" and "unicode".
    serializer.addAttribute(u"request", m_request);
    serializer.addAttribute(u"privilege", wordFor(m_privilege, kPrivileges));
    serializer.addAttribute(u"characterCode", wordFor(m_characterCode, kCharacterCodes));
    serializer.addAttribute(u"logfontName", m_logfontName);
    serializer.addAttribute(u"canonicalName", m_canonicalName);
    // Child elements start here, so any further attribute belongs above this line.
    serializeProperties(serializer, flags);
    serializeRelationships(serializer, flags);
    serializer.endElement();
}

} // namespace GVZToolkit
