/*
 * Writes each kind of scene change as XML. Most changes write one complete element and leave its
 * end to endElement(), which adds the user attributes. Instance changes differ: one opens an
 * element and a later one closes it, so they are balanced only when GVZModelScene::serializeXML()
 * drives them in order. Number and state formatting is shared through the small helpers at the
 * top.
 */
#include "gvz/presentation/ModelSceneChanges.h"

#include "gvz/presentation/utility/ModelSceneWords.h"
#include "gvzcore/xml/XMLSerializer.h"

namespace GVZToolkit {

namespace {

void writeFloat(GVZXMLSerializer& serializer, const GVZString& name, float value)
{
    serializer.addAttribute(name, &value, 1);
}

// Names and values share N, so a list of names that does not fit the array fails to compile.
template <std::size_t N>
void writeComponents(GVZXMLSerializer& serializer, const ComponentNames<N>& names, const std::array<float, N>& values)
{
    for (std::size_t i = 0; i < N; ++i)
        writeFloat(serializer, names[i], values[i]);
}

// An unset state writes nothing, which keeps "not changed" apart from "off": false gives an
// element with state "off", no value gives no element.
void writeState(GVZXMLSerializer& serializer, const GVZString& element, std::optional<bool> on)
{
    if (!on)
        return;
    serializer.startElement(element);
    serializer.addAttribute(u"state", *on ? u"on" : u"off");
    serializer.endElement();
}

} // namespace

// Changes based on this class can be written as XML only, so both stream directions throw instead
// of returning a result.
bool GVZModelScene::_K3DXMLPseudoHandler::read(std::istream& /*stream*/)
{
    throw GVZUnexpectedException(u"This handler cannot be materialized into the scene graph");
}

bool GVZModelScene::_K3DXMLPseudoHandler::write(std::ostream& /*stream*/) const
{
    throw GVZUnexpectedException(u"This handler cannot be serialized from the scene graph");
}

void GVZModelScene::_K3DInstance::serializeXML(GVZXMLSerializer& serializer, std::uint32_t flags)
{
    // The opening change leaves its element open, so the changes that follow become its children.
    // The closing change has no start of its own: it adds its user attributes to that element and
    // ends it.
    if (m_opens) {
        serializer.startElement(u"InstanceAttributes");
        serializer.addAttribute(u"id", m_id);
    } else {
        endElement(serializer, flags);
    }
}

// There is no enclosing element: each option that is set becomes an element of its own, and any
// user attributes follow as a sibling. That is why this calls the base serializeXML() and not
// endElement(), which would end an element that was not started here.
void GVZModelScene::_K3DInstanceOptions::serializeXML(GVZXMLSerializer& serializer, std::uint32_t flags)
{
    writeState(serializer, u"InstanceVisibility", m_options.visible);
    writeState(serializer, u"InstanceTransparency", m_options.transparent);
    if (m_options.geometricVariation != tInstanceOptions::kNoVariation) {
        serializer.startElement(u"GeometricVariation");
        serializer.addAttribute(u"index", m_options.geometricVariation);
        serializer.endElement();
    }
    GVZModelSceneChangeHandler::serializeXML(serializer, flags);
}

void GVZModelScene::_K3DAttributeLock::serializeXML(GVZXMLSerializer& serializer, std::uint32_t flags)
{
    serializer.startElement(m_locks ? u"AttributeLock" : u"AttributeUnlock");
    // The kind is compared as a whole, not bit by bit. A value that equals no entry in the table
    // leaves the element without a "type".
    for (const auto& [word, value] : kAttributeKindWords) {
        if (value == m_kind)
            serializer.addAttribute(u"type", GVZString(word));
    }
    endElement(serializer, flags);
}

void GVZModelScene::_K3DCamera::serializeXML(GVZXMLSerializer& serializer, std::uint32_t flags)
{
    serializer.startElement(u"Camera");
    writeComponents(serializer, kPositionNames, position);
    writeComponents(serializer, kTargetNames, target);
    writeComponents(serializer, kUpVectorNames, upVector);
    writeFloat(serializer, u"fieldWidth", fieldWidth);
    writeFloat(serializer, u"fieldHeight", fieldHeight);
    serializer.addAttribute(u"projectionType", wordFor(projection, kProjectionWords));
    serializer.addAttribute(u"smoothTransition", m_smoothTransition ? u"true" : u"false");
    endElement(serializer, flags);
}

void GVZModelScene::_K3DDisplayMode::serializeXML(GVZXMLSerializer& serializer, std::uint32_t flags)
{
    serializer.startElement(u"DisplayMode");
    serializer.addAttribute(u"mode", wordFor(m_mode, kDisplayModeWords));
    endElement(serializer, flags);
}

void GVZModelScene::_K3DColor::serializeXML(GVZXMLSerializer& serializer, std::uint32_t flags)
{
    serializer.startElement(u"Color");
    serializer.addAttribute(u"mask", static_cast<int>(mask()));
    // Gloss and index are written only when their channel bit is set, so a missing attribute means
    // that the change does not touch them.
    if (channels() & kGloss)
        writeFloat(serializer, u"gloss", gloss());
    if (channels() & kIndex)
        writeFloat(serializer, u"index", index());

    serializer.startElement(u"Channels");
    // Channels come out in the order of the table, whatever order they were set in. One that has
    // neither a name nor a colour still gets an element with its type.
    for (const auto& [word, channel] : kChannelWords) {
        if (!(channels() & channel))
            continue;
        serializer.startElement(u"Channel");
        serializer.addAttribute(u"type", GVZString(word));
        // An empty name is not written, so the colour must be, or reading the document again would lose both.
        if (const char* channelName = name(channel); channelName && *channelName)
            serializer.addAttribute(u"name", channelName);
        else if (hasRGB(channel))
            writeComponents(serializer, kRGBNames, rgb(channel));
        serializer.endElement();
    }
    serializer.endElement();
    // The element for the channel list is already ended, so this adds the user attributes beside
    // it and ends the colour itself.
    endElement(serializer, flags);
}

void GVZModelScene::_K3DCuttingPlanes::serializeXML(GVZXMLSerializer& serializer, std::uint32_t flags)
{
    serializer.startElement(u"CuttingPlane");
    // The count is taken from the list itself and so matches the elements below. Without planes it
    // is 0 and "Planes" is still written, empty.
    serializer.addAttribute(u"count", static_cast<int>(planes().size()));
    serializer.startElement(u"Planes");
    for (const Plane& plane : planes()) {
        serializer.startElement(u"Plane");
        writeComponents(serializer, kPlaneNames, plane);
        serializer.endElement();
    }
    serializer.endElement();
    endElement(serializer, flags);
}

void GVZModelScene::_K3DTransform::serializeXML(GVZXMLSerializer& serializer, std::uint32_t flags)
{
    // One class serves both matrices, and only the opcode given at construction tells them apart.
    // Any opcode but the modelling one is written as a texture matrix.
    serializer.startElement(opcode() == K3DOpcode::kModellingMatrix ? u"ModellingMatrix" : u"TextureMatrix");
    serializer.addAttribute(u"elements", elements().data(), elements().size());
    endElement(serializer, flags);
}

void GVZModelScene::_K3DVisibility::serializeXML(GVZXMLSerializer& serializer, std::uint32_t flags)
{
    serializer.startElement(u"Visibility");
    // Mask and value are written side by side, without applying one to the other here.
    serializer.addAttribute(u"mask", static_cast<int>(mask()));
    serializer.addAttribute(u"value", static_cast<int>(value()));
    endElement(serializer, flags);
}

} // namespace GVZToolkit
