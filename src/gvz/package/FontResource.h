/*
 * Holds what a package records of an embedded font besides the common resource data: its names,
 * its embedding privilege, its character coding and a request number. parseAttributeList() fills
 * these fields from a descriptor and the setters do so from code, while serializeXML() writes them
 * out. None of the setters checks its value.
 */
#pragma once

#include "gvz/package/Resource.h"

namespace GVZToolkit {

/// A font that is embedded in the package for a section's graphics.
class GVZFontResource : public GVZResource
{
public:
    /// What the font's maker allows.
    enum class Privilege : std::int32_t
    {
        // The numbering starts at 1, so a zero is none of these privileges.
        kPreviewPrint = 1,
        kEditable = 2,
        kInstallable = 3,
        kNoEmbedding = 4,
    };

    /// How the streams that use the font code its characters.
    enum class CharacterCode : std::int32_t
    {
        kUnicode = 1,
        kSymbol = 2,
        kGlyphIndex = 3,
    };

    using GVZResource::GVZResource;

    void parseAttributeList(const char** list) override;
    void serializeXML(GVZXMLSerializer& serializer, std::uint32_t flags) override;

    std::int32_t request() const noexcept { return m_request; }
    Privilege privilege() const noexcept { return m_privilege; }
    CharacterCode characterCode() const noexcept { return m_characterCode; }
    const GVZString& logfontName() const noexcept { return m_logfontName; }
    const GVZString& canonicalName() const noexcept { return m_canonicalName; }

    void setRequest(std::int32_t request) noexcept { m_request = request; }
    void setPrivilege(Privilege privilege) noexcept { m_privilege = privilege; }
    void setCharacterCode(CharacterCode code) noexcept { m_characterCode = code; }
    // Takes the name by value and moves it in, so a caller that passes a temporary makes no extra
    // copy.
    void setLogfontName(GVZString name) noexcept { m_logfontName = std::move(name); }
    void setCanonicalName(GVZString name) noexcept { m_canonicalName = std::move(name); }

private:
    std::int32_t m_request = 0;
    // The strictest privilege is the default, so a font that nobody has described counts as one
    // that may not be embedded.
    Privilege m_privilege = Privilege::kNoEmbedding;
    CharacterCode m_characterCode = CharacterCode::kUnicode;
    GVZString m_logfontName;
    GVZString m_canonicalName;
};

} // namespace GVZToolkit
