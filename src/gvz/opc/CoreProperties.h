#pragma once

#include "gvz/opc/XMLPart.h"
#include "gvz/opc/reader/CorePropertiesReader.h"

#include <map>

namespace GVZToolkit {

/// The part "/CoreProperties.xml". The provide operations are its setters, and a property keeps its first value.
class OPCCoreProperties : public OPCXMLPart, public OPCCorePropertiesReader
{
public:
    OPCCoreProperties() : OPCXMLPart(u"/", u"CoreProperties.xml") {}
    ~OPCCoreProperties() override { _notifyOwnersOfDeletion(); }

    void serializeXML(GVZXMLSerializer& serializer) override;

    GVZString _provideKeywords(const GVZString& value) override { return add(m_core, u"keywords", value); }
    GVZString _provideContentType(const GVZString& value) override { return add(m_core, u"contentType", value); }
    GVZString _provideCategory(const GVZString& value) override { return add(m_core, u"category", value); }
    GVZString _provideVersion(const GVZString& value) override { return add(m_core, u"version", value); }
    GVZString _provideRevision(const GVZString& value) override { return add(m_core, u"revision", value); }
    GVZString _provideLastModifiedBy(const GVZString& value) override { return add(m_core, u"lastModifiedBy", value); }
    GVZString _provideLastPrinted(const GVZString& value) override { return add(m_core, u"lastPrinted", value); }
    GVZString _provideContentStatus(const GVZString& value) override { return add(m_core, u"contentStatus", value); }
    GVZString _provideCreator(const GVZString& value) override { return add(m_dublin, u"creator", value); }
    GVZString _provideIdentifier(const GVZString& value) override { return add(m_dublin, u"identifier", value); }
    GVZString _provideTitle(const GVZString& value) override { return add(m_dublin, u"title", value); }
    GVZString _provideSubject(const GVZString& value) override { return add(m_dublin, u"subject", value); }
    GVZString _provideDescription(const GVZString& value) override { return add(m_dublin, u"description", value); }
    GVZString _provideLanguage(const GVZString& value) override { return add(m_dublin, u"language", value); }
    GVZString _provideCreated(const GVZString& value) override { return add(m_terms, u"created", value); }
    GVZString _provideModified(const GVZString& value) override { return add(m_terms, u"modified", value); }

private:
    using Vocabulary = std::map<GVZString, GVZString>;

    static GVZString add(Vocabulary& vocabulary, const char16_t* name, const GVZString& value);

    Vocabulary m_core;
    Vocabulary m_dublin; // the Dublin Core elements
    Vocabulary m_terms;  // the Dublin Core terms
};

} // namespace GVZToolkit
