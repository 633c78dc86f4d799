/*
 * Translates start and end tags into calls on a scene. Plain operations go to the scene at once
 * through readOperation(), while start() parks a colour, matrix, visibility or cutting plane in
 * m_change by way of hold(). Nested "Channel" and "Plane" tags, user attributes and declarations
 * then add to what is parked, and end() submits it through finish(). One change is held at a time,
 * so the calls must follow document order.
 */
#include "gvz/presentation/utility/ModelSceneReader.h"

#include "gvz/presentation/utility/ModelSceneWords.h"

#include <algorithm>

namespace GVZToolkit {

namespace {

float toFloat(std::string_view text) noexcept
{
    return static_cast<float>(GVZString::StringToDouble(text));
}

/// An absent attribute counts as 0.
float floatOf(const Attributes& attributes, std::string_view name) noexcept
{
    return toFloat(attributes.find(name).value_or("0"));
}

// The result follows the order of the names, with 0 for a gap: positionX="1" and positionZ="3"
// alone give {1, 0, 3}.
template <std::size_t N>
std::array<float, N> componentsOf(const Attributes& attributes, const ComponentNames<N>& names) noexcept
{
    std::array<float, N> components{};
    std::ranges::transform(names, components.begin(), [&](const char* name) { return floatOf(attributes, name); });
    return components;
}

// Starts from a default K3DCamera. The result of reading the projection type is not checked, so a
// camera is returned whether or not its word is known.
K3DCamera cameraOf(const Attributes& attributes) noexcept
{
    K3DCamera camera;
    camera.position = componentsOf(attributes, kPositionNames);
    camera.target = componentsOf(attributes, kTargetNames);
    camera.upVector = componentsOf(attributes, kUpVectorNames);
    camera.fieldWidth = floatOf(attributes, "fieldWidth");
    camera.fieldHeight = floatOf(attributes, "fieldHeight");
    attributes.read("projectionType", camera.projection, kProjectionWords);
    return camera;
}

/// Numbers that the list lacks keep the values that the matrix has.
std::unique_ptr<TK_Matrix> filled(std::unique_ptr<TK_Matrix> matrix, std::string_view list) noexcept
{
    TK_Matrix::Elements elements = matrix->elements();
    for (float& element : elements) {
        // Each pass takes the next word off the list. With three numbers, the first three elements
        // are replaced and the others stay; words beyond the last element are never looked at.
        if (const std::string_view word = takeWord(list); !word.empty())
            element = toFloat(word);
    }
    matrix->setElements(elements);
    return matrix;
}

// The three attributes are independent, and one that is absent leaves the handler's own setting
// alone. The mask is read as signed and converted bit for bit, so -1 becomes 4294967295.
std::unique_ptr<TK_Color> filled(std::unique_ptr<TK_Color> color, const Attributes& attributes) noexcept
{
    if (std::int32_t mask = 0; attributes.read("mask", mask))
        color->setMask(static_cast<std::uint32_t>(mask));
    if (const auto gloss = attributes.find("gloss"))
        color->setGloss(toFloat(*gloss));
    if (const auto index = attributes.find("index"))
        color->setIndex(toFloat(*index));
    return color;
}

/// Null when the element lacks the mask or the value.
std::unique_ptr<TK_Visibility> visibilityOf(GVZModelScene& scene, const Attributes& attributes)
{
    std::int32_t mask = 0;
    std::int32_t value = 0;
    // Both numbers are read before a handler is requested, so an incomplete element creates
    // nothing and start() has nothing to hold.
    if (!attributes.read("mask", mask) || !attributes.read("value", value))
        return nullptr;
    auto visibility = scene.getVisibilityHandler();
    visibility->setMask(static_cast<std::uint32_t>(mask));
    visibility->setValue(static_cast<std::uint32_t>(value));
    return visibility;
}

// A channel of unknown type is skipped whole. Otherwise colour and name are set separately: with
// red and green but no blue, the colour is left alone, yet a name is still taken over.
void readChannel(TK_Color& color, const Attributes& attributes)
{
    TK_Color::Channel channel{};
    if (!attributes.read("type", channel, kChannelWords))
        return;
    const auto present = [&](const char* name) { return attributes.find(name).has_value(); };
    if (TK_Color::hasRGB(channel) && std::ranges::all_of(kRGBNames, present))
        color.setRGB(channel, componentsOf(attributes, kRGBNames));
    if (const auto name = attributes.find("name"))
        color.setName(channel, std::string(*name));
}

/// The elements that stand for one operation of the scene.
void readOperation(GVZModelScene& scene, std::string_view name, const Attributes& attributes)
{
    // Shared by the branches below, which read into it as part of their condition. When the word
    // or number cannot be read, the condition fails and the element has no effect.
    std::int32_t value = 0;
    // The first position name alone decides whether the element carries a camera; other numbers
    // that are missing become 0. The switches further down compare with one exact word, so an
    // absent "state" means off, just as any word other than "on" does.
    if (name == "Camera" && attributes.find(kPositionNames.front()))
        scene.setCamera(cameraOf(attributes), attributes.find("smoothTransition") == "true");
    else if (name == "InstanceAttributes")
        scene.setCurrentInstanceID(GVZString(attributes.find("id").value_or("")));
    else if (name == "InstanceVisibility")
        scene.setVisibility(attributes.find("state") == "on");
    else if (name == "InstanceTransparency")
        scene.setTransparency(attributes.find("state") == "on");
    else if (name == "GeometricVariation" && attributes.read("index", value))
        scene.setGeometricVariationIndex(value);
    else if (name == "AttributeLock" && attributes.read("type", value, kAttributeKindWords))
        scene.lockAttribute(value);
    else if (name == "AttributeUnlock" && attributes.read("type", value, kAttributeKindWords))
        scene.unlockAttribute(value);
    else if (name == "DisplayMode" && attributes.read("mode", value, kDisplayModeWords))
        scene.setDisplayMode(value);
}

bool isMatrix(std::string_view name) noexcept
{
    return name == "ModellingMatrix" || name == "TextureMatrix";
}

} // namespace

// Holding a new change replaces the one before it, which is then deleted without reaching the
// scene. A matrix without "elements" is not held at all.
void ModelSceneReader::start(GVZModelScene& scene, std::string_view name, const Attributes& attributes)
{
    if (isMatrix(name)) {
        if (const auto list = attributes.find("elements")) {
            auto matrix =
                name == "ModellingMatrix" ? scene.getModellingMatrixHandler() : scene.getTextureMatrixHandler();
            hold(scene, filled(std::move(matrix), *list));
        }
    } else if (name == "Visibility") {
        if (auto visibility = visibilityOf(scene, attributes))
            hold(scene, std::move(visibility));
    } else if (name == "Color") {
        hold(scene, filled(scene.getColorHandler(), attributes));
    } else if (name == "Channel") {
        // The null check comes first because a "Channel" may turn up with no change held; the cast
        // to a reference would throw for that as well.
        if (m_change && attributes.find("type"))
            readChannel(dynamic_cast<TK_Color&>(*m_change), attributes);
    } else if (name == "CuttingPlane") {
        hold(scene, scene.getCuttingPlaneHandler());
        // The count is only a claim, so it limits the planes but reserves nothing.
        std::int32_t count = 0;
        attributes.read("count", count);
        // A negative count becomes 0 before the conversion to an unsigned type, where -1 would
        // turn into a huge limit. With a count of 2, a third "Plane" is dropped.
        m_planeLimit = static_cast<std::size_t>(std::max(count, 0));
        m_planes.clear();
    } else if (name == "Plane") {
        // The limit is 0 outside a cutting plane, so a stray "Plane" is ignored here. One that has
        // "a" is accepted, and its missing components count as 0.
        if (m_planes.size() < m_planeLimit && attributes.find(kPlaneNames.front()))
            m_planes.push_back(componentsOf(attributes, kPlaneNames));
    } else {
        readOperation(scene, name, attributes);
    }
}

// The change is moved out first, so nothing is held afterwards whatever happens. If it is of
// another type, or null, the cast yields null and the local pointer deletes it on leaving the
// statement: ending a "Color" while a visibility is held submits nothing.
template <class Record>
void ModelSceneReader::finish()
{
    if (auto change = std::move(m_change); dynamic_cast<Record*>(change.get()))
        m_scene->submit(std::move(change));
}

void ModelSceneReader::end(std::string_view name)
{
    if (isMatrix(name)) {
        finish<TK_Matrix>();
    } else if (name == "Visibility") {
        finish<TK_Visibility>();
    } else if (name == "Color") {
        finish<TK_Color>();
    } else if (name == "CuttingPlane") {
        // Closes the door to further planes, even when the held change turns out not to be a
        // cutting plane.
        m_planeLimit = 0;
        // The planes must be handed over before finish() gives the change away. The exchange
        // leaves the buffer empty for the next cutting plane.
        if (auto* cut = dynamic_cast<TK_Cutting_Plane*>(m_change.get()))
            cut->setPlanes(std::exchange(m_planes, {}));
        finish<TK_Cutting_Plane>();
    }
}

// The scene is returned even if no attribute had a prefix; null says that no change able to carry
// user attributes is held.
GVZModelScene* ModelSceneReader::readUserAttributes(const Attributes& attributes)
{
    auto* change = dynamic_cast<GVZModelSceneChangeHandler*>(m_change.get());
    if (!change)
        return nullptr;
    for (const auto [name, value] : attributes) {
        const std::size_t colon = name.find(':');
        // Splits after the colon, which stays with the prefix: "app:key" gives the name "key" and
        // the prefix "app:". Names such as "key" and ":key" are passed over.
        if (colon != 0 && colon != std::string_view::npos)
            change->addUserAttribute(GVZString(name.substr(colon + 1)), GVZString(value),
                                     GVZString(name.substr(0, colon + 1)));
    }
    return m_scene;
}

void ModelSceneReader::keepDeclaration(const GVZString& prefix, const GVZString& uri)
{
    // A declaration is stored like a user attribute, with the declared prefix as its name and the
    // URI as its value. It is dropped when no suitable change is held.
    if (auto* change = dynamic_cast<GVZModelSceneChangeHandler*>(m_change.get()))
        change->addUserAttribute(prefix, uri, GVZString(Prefix::kXMLNS));
}

// The scene is borrowed and set together with the change, so finish() can rely on it whenever a
// change is held. It is not cleared later, and means something only while m_change is set.
void ModelSceneReader::hold(GVZModelScene& scene, std::unique_ptr<BBaseOpcodeHandler> change) noexcept
{
    m_scene = &scene;
    m_change = std::move(change);
}

} // namespace GVZToolkit
