#pragma once

#include "gvz/Toolkit.h"
#include "gvzcore/xml/XMLCallback.h"

#include <string>
#include <string_view>
#include <vector>

namespace GVZToolkit {

/// Reads a core properties document, and provides each property's text when its element ends. An unprefixed name
/// counts as it stands; a prefixed one counts when its prefix is declared, on that element or one around it, for the
/// property's namespace, whatever the prefix is.
class OPCCorePropertiesReader : public GVZXMLCallback
{
public:
    void notifyStartDocument() override;
    void notifyStartElement(const char* name, const char** attributes) override;
    void notifyEndElement(const char* name) override;
    void notifyCharacterData(const char* data, int length) override;

    virtual GVZString _provideKeywords(const GVZString& value) { return value; }
    virtual GVZString _provideContentType(const GVZString& value) { return value; }
    virtual GVZString _provideCategory(const GVZString& value) { return value; }
    virtual GVZString _provideVersion(const GVZString& value) { return value; }
    virtual GVZString _provideRevision(const GVZString& value) { return value; }
    virtual GVZString _provideLastModifiedBy(const GVZString& value) { return value; }
    virtual GVZString _provideLastPrinted(const GVZString& value) { return value; }
    virtual GVZString _provideContentStatus(const GVZString& value) { return value; }
    virtual GVZString _provideCreator(const GVZString& value) { return value; }
    virtual GVZString _provideIdentifier(const GVZString& value) { return value; }
    virtual GVZString _provideTitle(const GVZString& value) { return value; }
    virtual GVZString _provideSubject(const GVZString& value) { return value; }
    virtual GVZString _provideDescription(const GVZString& value) { return value; }
    virtual GVZString _provideLanguage(const GVZString& value) { return value; }
    virtual GVZString _provideCreated(const GVZString& value) { return value; }
    virtual GVZString _provideModified(const GVZString& value) { return value; }

private:
    /// A prefix, without its colon, that a start tag declared for a namespace, while the element is open.
    struct tBinding
    {
        std::string prefix;
        GVZString uri;
        std::size_t depth;
    };

    /// The namespace that `prefix` stands for where the parser is; null when it is not declared.
    const GVZString* namespaceOf(std::string_view prefix) const noexcept;
    using Provide = GVZString (OPCCorePropertiesReader::*)(const GVZString&);

    /// The provide operation of a property element; null for any other element.
    Provide providerOf(std::string_view element) const noexcept;

    GVZString m_text;
    std::vector<tBinding> m_bindings; // innermost last
    std::size_t m_depth = 0;
};

} // namespace GVZToolkit
