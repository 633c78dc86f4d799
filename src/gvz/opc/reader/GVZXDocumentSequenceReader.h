#pragma once

#include "gvz/Toolkit.h"
#include "gvzcore/xml/XMLCallback.h"

namespace GVZToolkit {

/// Reads a document sequence, and provides the "Source" of each "ManifestReference", which may be empty.
class GVZXGVZDocumentSequenceReader : public GVZXMLCallback
{
public:
    void notifyStartElement(const char* name, const char** list) override;
    void notifyEndElement(const char* name) override;

    virtual GVZString _provideManifestReference(const GVZString& source) { return source; }

private:
    GVZString m_source;
};

} // namespace GVZToolkit
