#pragma once

#include "gvz/package/XML.h"

namespace GVZToolkit {

/// A document interface that a package declares in its manifest: one for each kind of section in it.
class GVZInterface : public GVZXMLBuildable, public GVZXMLSerializable
{
public:
    /// An interface of one of the built-in kinds of section.
    struct WellKnown
    {
        const char16_t* name;
        const char16_t* objectID;
    };
    static constexpr WellKnown kEVarn{u"eVarn", u"715941D4-1AC2-4545-8185-BC40E053B551"};
    static constexpr WellKnown kSignatures{u"Signatures", u"22D1F3EE-1178-4C8F-A706-F27E156F7522"};
    static constexpr WellKnown kData{u"Data", u"12D1F3EE-1178-4C8F-A706-F27E156F7522"};
    static constexpr WellKnown kETavik{u"eTavik", u"75E513A9-6C41-4C91-BAA6-81E593FAAC10"};

    GVZInterface() = default;
    GVZInterface(GVZString name, GVZString href, GVZString objectID) noexcept;
    /// Links to the maker's viewer page.
    explicit GVZInterface(const WellKnown& known);

    void parseAttributeList(const char** list) override;
    void serializeXML(GVZXMLSerializer& serializer, std::uint32_t flags) override;

    const GVZString& name() const noexcept { return m_name; }
    const GVZString& href() const noexcept { return m_href; }
    const GVZString& objectID() const noexcept { return m_objectID; }

private:
    GVZString m_name;
    GVZString m_href;
    GVZString m_objectID;
};

} // namespace GVZToolkit
