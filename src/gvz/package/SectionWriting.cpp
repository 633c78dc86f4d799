// How a section writes itself, and the hidden properties in which a descriptor carries some of its fields.

#include "gvz/package/Section.h"
#include "gvzcore/ansi/NumberText.h"
#include "gvzcore/xml/XMLSerializer.h"

namespace GVZToolkit {

namespace {

constexpr char16_t kHiddenCategory[] = u"hidden";
constexpr char16_t kLabel[] = u"_Label";
constexpr char16_t kLabelIconResourceID[] = u"_LabelIconResourceID";
constexpr char16_t kInitialURI[] = u"_InitialURI";

// The bits of m_carriedFields.
constexpr std::uint8_t kCarriesLabel = 0x1;
constexpr std::uint8_t kCarriesLabelIconResourceID = 0x2;
constexpr std::uint8_t kCarriesInitialURI = 0x4;

constexpr std::uint32_t kAnyNamespace =
    Serialize::kEVarn | Serialize::kETavik | Serialize::kData | Serialize::kSignatures;
constexpr int kVersionDigits = 2;

} // namespace

void GVZSection::serializeXML(GVZXMLSerializer& serializer, std::uint32_t flags)
{
    setContainerName(m_name);

    if (flags & Serialize::kManifest) {
        serializer.startElement(u"Section", Prefix::kGVZ);
        serializer.addAttribute(u"type", m_type);
        serializer.addAttribute(u"name", m_name);
        serializer.addAttribute(u"title", m_title);
        m_source.serializeXML(serializer, flags);
        if (m_behavior.bWriteResourcesToManifest)
            GVZResourceContainer::getSerializable().serializeXML(serializer, flags);
        serializer.endElement();
    } else if ((flags & Serialize::kDescriptor) && m_behavior.bWriteDescriptor) {
        addHiddenProperties(serializer);
        GVZPropertyContainer::serializeXML(serializer, flags);
        GVZResourceContainer::getSerializable().serializeXML(serializer, flags);
    }
}

std::uint32_t GVZSection::startDescriptor(GVZXMLSerializer& serializer, std::uint32_t flags, const GVZString& root,
                                          std::uint32_t namespaceFlag)
{
    const GVZString prefix = namespaceXML(namespaceFlag);
    const GVZString prefixWithoutColon = prefix.substring(0, prefix.chars() - 1);
    const GVZString version = paddedGeneralText(m_version, kVersionDigits);

    serializer.startElement(root, prefix);
    serializer.addAttribute(prefixWithoutColon, u"GVZ-" + prefix + version, Prefix::kXMLNS);
    // What the descriptor read declared, under which its properties keep their attributes; the section's own prefix
    // is declared anew above.
    for (const auto& [declared, uri] : m_readNamespaces) {
        if (!declared.empty() && declared != prefixWithoutColon)
            serializer.addAttribute(declared, uri, Prefix::kXMLNS);
    }
    serializer.addAttribute(u"version", version);
    return (flags & ~kAnyNamespace) | namespaceFlag;
}

void GVZSection::writePlotOrder(GVZXMLSerializer& serializer) const
{
    serializer.addAttribute(u"plotOrder", &m_plotOrder, 1);
}

void GVZSection::addHiddenProperties(GVZXMLSerializer& serializer)
{
    const auto carry = [this](const GVZString& name, std::uint8_t carried, const GVZString& value) {
        if (!value.empty()) {
            addPropertyByValues(name, value, kHiddenCategory);
            m_carriedFields |= carried;
        } else if (m_carriedFields & carried) {
            // Left in place, the property would bring back on reading a field that has been cleared since. A reader
            // that took the field from another category takes it from a property of that name in any.
            const bool inAnyCategory = m_carriedElsewhere & carried;
            for (GVZProperty* stale : findPropertiesNamed(name.view())) {
                if (inAnyCategory || stale->category() == kHiddenCategory)
                    removeProperty(stale, true);
            }
            m_carriedFields &= ~carried;
            m_carriedElsewhere &= ~carried;
        }
    };

    carry(kLabel, kCarriesLabel, m_label);
    if (m_labelIconResource && m_labelIconResource->objectID().empty()) {
        m_labelIconResource->setObjectID(serializer.nextUUID(/*squash=*/true));
        // The descriptor refers to the icon by this id, under which the section must find it too.
        refileObjectID(*m_labelIconResource);
    }
    carry(kLabelIconResourceID, kCarriesLabelIconResourceID,
          m_labelIconResource ? m_labelIconResource->objectID() : m_labelIconResourceID);
    carry(kInitialURI, kCarriesInitialURI, m_initialURI);
}

void GVZSection::readHiddenProperty(const GVZProperty* property)
{
    if (!property)
        return;

    const GVZString& name = property->name();
    std::uint8_t carried = 0;
    if (name == kLabel) {
        m_label = property->value();
        carried = kCarriesLabel;
    } else if (name == kLabelIconResourceID) {
        m_labelIconResourceID = property->value();
        carried = kCarriesLabelIconResourceID;
    } else if (name == kInitialURI) {
        m_initialURI = property->value();
        carried = kCarriesInitialURI;
    }
    m_carriedFields |= carried;
    if (carried != 0 && property->category() != kHiddenCategory)
        m_carriedElsewhere |= carried;
}

} // namespace GVZToolkit
