#pragma once

#include "gvz/Toolkit.h"
#include "gvzcore/xml/XMLCallback.h"

namespace GVZToolkit {

/// Reads a core properties document, and provides each property's text when its element ends. A Dublin Core name
/// counts with and without its usual prefix, "dc:" or "dcterms:"; the others count only without a prefix.
class OPCCorePropertiesReader : public GVZXMLCallback
{
public:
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
    GVZString m_text;
};

} // namespace GVZToolkit
