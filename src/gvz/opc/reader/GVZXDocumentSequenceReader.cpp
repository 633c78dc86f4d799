/*
 * Holds the Source from a ManifestReference start tag in one field until an end tag passes it to
 * _provideManifestReference.
 */
#include "gvz/opc/reader/GVZXDocumentSequenceReader.h"

#include "gvz/package/Attributes.h"

namespace GVZToolkit {
namespace {

constexpr std::string_view kManifestReference = "ManifestReference";

} // namespace

void GVZXGVZDocumentSequenceReader::notifyStartElement(const char* name, const char** list)
{
    if (name != kManifestReference)
        return;
    // Without this step an element that has no Source would provide the one left by the element
    // before it.
    m_source.destroy();
    // Unlike everywhere else, the last occurrence counts.
    for (const auto [attribute, value] : Attributes(list, kNoPrefixes)) {
        if (attribute == "Source")
            m_source = GVZString(value);
    }
}

void GVZXGVZDocumentSequenceReader::notifyEndElement(const char* name)
{
    if (name == kManifestReference)
        _provideManifestReference(m_source);
}

} // namespace GVZToolkit
