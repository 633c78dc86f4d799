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
    serializer.addAttribute(u"version", version);
    return (flags & ~kAnyNamespace) | namespaceFlag;
}

void GVZSection::writePlotOrder(GVZXMLSerializer& serializer) const
{
    serializer.addAttribute(u"plotOrder", &m_plotOrder, 1);
}

void GVZSection::addHiddenProperties(GVZXMLSerializer& serializer)
{
    const auto addUnlessEmpty = [this](const GVZString& name, const GVZString& value) {
        if (!value.empty())
            addPropertyByValues(name, value, kHiddenCategory);
    };

    addUnlessEmpty(kLabel, m_label);
    if (m_labelIconResource && m_labelIconResource->objectID().empty())
        m_labelIconResource->setObjectID(serializer.nextUUID(/*squash=*/true));
    addUnlessEmpty(kLabelIconResourceID, m_labelIconResource ? m_labelIconResource->objectID() : m_labelIconResourceID);
    addUnlessEmpty(kInitialURI, m_initialURI);
}

void GVZSection::readHiddenProperty(const GVZProperty* property)
{
    if (!property)
        return;

    const GVZString& name = property->name();
    if (name == kLabel)
        m_label = property->value();
    else if (name == kLabelIconResourceID)
        m_labelIconResourceID = property->value();
    else if (name == kInitialURI)
        m_initialURI = property->value();
}

} // namespace GVZToolkit
