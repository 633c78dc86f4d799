/*
 * Turns each opcode of a stream into a change of the scene or a call to its receiver. actionFor()
 * finds the handler; the handler takes its operands, asks complete(), and pays through afford() if
 * it adds something that needs room. Payment comes last, so that refused operands cost nothing.
 * The page and the bag are changed under the scene's mutex, while the receiver is called without
 * taking it. The layer named last stays current for the nodes that follow.
 */
#include "renderer/stream/PageBuilder.h"

#include "pageobjects/Property.h"
#include "platform/com/Activation.h"
#include "renderer/scene/SceneState.h"

#include <algorithm>
#include <array>
#include <utility>

namespace Renderer {
namespace {

constexpr int kMajorVersion = 6;
constexpr int kMinorVersion = 1;

// Estimates of what an item costs: a text is held by the item, by the page's index and by the host's collection.
constexpr std::size_t kBytesPerItem = 256;
constexpr std::size_t kBytesPerCharacter = 4 * sizeof(char16_t);
/// A receiver writes a file for every thumbnail, so each is charged as a very long text.
constexpr std::size_t kCharactersPerThumbnail = 1 << 20;

// Takes its texts from the operands while it is constructed, so the caller checks the operands and
// named() afterwards.
class Property final : public ComObject<IZrProperty>
{
public:
    explicit Property(Operands& operands)
    {
        for (std::u16string* text : {&m_name, &m_value, &m_category, &m_type, &m_units}) {
            // Only the name is required. The others may be left off from the end, but not skipped:
            // a type needs a value and a category before it, if only as empty quotes.
            if (text == &m_name || !operands.atEnd())
                *text = operands.text();
            m_characters += text->size();
        }
    }

    HRESULT get_Name(BSTR* name) override { return returnText(name, m_name); }
    HRESULT get_Value(BSTR* value) override { return returnText(value, m_value); }
    HRESULT get_Type(BSTR* type) override { return returnText(type, m_type); }
    HRESULT get_Units(BSTR* units) override { return returnText(units, m_units); }
    HRESULT get_Category(BSTR* category) override { return returnText(category, m_category); }

    bool named() const noexcept { return !m_name.empty(); }
    std::size_t characters() const noexcept { return m_characters; }

private:
    std::u16string m_name;
    std::u16string m_value;
    std::u16string m_category;
    std::u16string m_type;
    std::u16string m_units;
    std::size_t m_characters = 0;
};

} // namespace

// Null for a name that is not in the table. follow() calls the result unchecked, so its opcode
// must be one that knows() accepts.
PageBuilder::Action PageBuilder::actionFor(std::string_view opcode) noexcept
{
    using Entry = std::pair<std::string_view, Action>;
    static constexpr std::array kActions{
        Entry{"Node", &PageBuilder::node},
        Entry{"Layer", &PageBuilder::layer},
        Entry{"View", &PageBuilder::view},
        Entry{"Link", &PageBuilder::link},
        Entry{"Font", &PageBuilder::font},
        Entry{"Placement", &PageBuilder::placement},
        Entry{"Units", &PageBuilder::units},
        Entry{"Property", &PageBuilder::property},
        Entry{"Thumbnail", &PageBuilder::thumbnail},
        Entry{"Markup", &PageBuilder::markup},
        Entry{"NoPageCache", &PageBuilder::noPageCache},
    };
    const auto found = std::ranges::find(kActions, opcode, &Entry::first);
    return found == kActions.end() ? nullptr : found->second;
}

void PageBuilder::checkVersion(int major, int minor)
{
    // The minor version fills two decimals: 6 and 2 are reported as 6.02, as a warning, and 7 and
    // 0 as 7.0, as an error.
    const CComVariant version(static_cast<float>(major + minor / 100.0));
    if (major > kMajorVersion)
        m_scene.receiver().OnError(EVarnSceneCode::kNewerMajorVersion, version);
    else if (major == kMajorVersion && minor > kMinorVersion)
        m_scene.receiver().OnWarning(EVarnSceneCode::kNewerMinorVersion, version);
}

bool PageBuilder::afford(std::size_t characters) noexcept
{
    // Ten characters cost 256 + 10 * 8 = 336 bytes. An item that does not fit leaves the allowance
    // as it was, so a smaller one may still be taken later.
    const std::size_t cost = kBytesPerItem + characters * kBytesPerCharacter;
    if (cost > m_scene.allowanceLeft)
        return false;
    m_scene.allowanceLeft -= cost;
    return true;
}

bool PageBuilder::layer(Operands& operands)
{
    const std::u16string name = operands.text();
    const std::string_view state = operands.atEnd() ? "on" : operands.word();
    if (!operands.complete() || name.empty() || (state != "on" && state != "off"))
        return false;

    const std::scoped_lock lock(m_scene.mutex);
    // A layer that is named again only becomes the current one: it costs nothing, and its on or
    // off is checked but not applied.
    if (const CComPtr<Layer>* known = m_scene.page.layers.find(name)) {
        m_layer = *known;
        return true;
    }
    if (!afford(name.size()))
        return false;
    m_layer = makeComObject<Layer>(m_scene.weak_from_this(), name, state == "on");
    // A rule for this name wins over the state in the stream, which counts only where no rule
    // gives a value.
    m_layer->setVisible(m_scene.layerRules.visibilityOf(name).value_or(m_layer->visible()));
    m_scene.page.layers.put(name, m_layer);
    m_scene.bag.add(Bag::List::kLayers, m_layer.get(), name);
    return true;
}

bool PageBuilder::view(Operands& operands)
{
    // Braces evaluate from left to right, so the name is taken before the box.
    const EVarnSceneContents::View view{operands.text(), operands.box()};
    if (!operands.complete() || view.name.empty() || !afford(view.name.size()))
        return false;

    // The object is created and filled before the lock is taken, and a failure throws before the
    // page has changed.
    CComPtr<IZrPageView2> object;
    throwIfFailed(createInstance(CLSID_ZrPageView, object));
    const auto& [lower, upper] = view.paper;
    throwIfFailed(object->Set(ZrViewKind::kExtents, lower.x, lower.y, upper.x, upper.y, CComBSTR(view.name).get()));

    std::unique_lock lock(m_scene.mutex);
    m_scene.page.views.put(view.name, view);
    m_scene.bag.add(Bag::List::kViews, object.get(), view.name);
    // Read under the lock, but acted on after unlocking, so that show() does not run with the
    // mutex held by this thread.
    const bool awaited = m_scene.awaitedView == view.name;
    lock.unlock();
    if (awaited)
        m_scene.show(view);
    return true;
}

bool PageBuilder::link(Operands& operands)
{
    std::u16string address = operands.text();
    if (!operands.complete() || !afford(address.size()))
        return false;
    const auto link = makeComObject<Link>(std::move(address));
    const std::scoped_lock lock(m_scene.mutex);
    m_scene.page.links.push_back(link);
    m_scene.bag.add(Bag::List::kLinks, link.get());
    return true;
}

bool PageBuilder::node(Operands& operands)
{
    const ObjectNode::State state{.number = m_number, .id = operands.integer(), .k2d = operands.box()};
    if (!operands.complete())
        return false;

    const std::scoped_lock lock(m_scene.mutex);
    // A node is known by stream number and id together. When it comes again its box goes to the
    // existing node, which keeps its layer and costs nothing more.
    if (const CComPtr<ObjectNode>* known = m_scene.page.nodes.find({m_number, state.id})) {
        (*known)->cover(state.k2d);
        return true;
    }
    if (!afford())
        return false;
    const auto node = makeComObject<ObjectNode>(m_scene.weak_from_this(), m_layer, state);
    m_scene.page.nodes.put({m_number, state.id}, node);
    m_scene.bag.add(Bag::List::kObjectNodes, static_cast<IZrPageObjectNode3*>(node.get()));
    return true;
}

bool PageBuilder::font(Operands& operands)
{
    std::u16string name = operands.text();
    const std::scoped_lock lock(m_scene.mutex);
    auto& used = m_scene.page.usedFonts;
    // A font that is already in the set is not charged again. The lookup needs the lock, so it is
    // taken before the operands are judged.
    if (!operands.complete() || !(used.contains(name) || afford(name.size())))
        return false;
    used.insert(std::move(name));
    return true;
}

bool PageBuilder::placement(Operands& operands)
{
    const Mapping k2dToPaper{operands.number(), {operands.number(), operands.number()}};
    // A scale of zero or less is refused, and the former placement stays.
    if (!operands.complete() || k2dToPaper.scale <= 0)
        return false;
    const std::scoped_lock lock(m_scene.mutex);
    m_scene.page.k2dToPaper = k2dToPaper;
    return true;
}

bool PageBuilder::units(Operands& operands)
{
    KT_Matrix4x4 matrix;
    // Sixteen numbers, row by row. They go into a local matrix first, so a bad operand leaves the
    // page's units untouched.
    for (auto& row : matrix.m)
        std::ranges::generate(row, [&] { return operands.number(); });
    if (!operands.complete())
        return false;
    const std::scoped_lock lock(m_scene.mutex);
    m_scene.page.units = matrix;
    // The adjoint belongs to the former matrix and must not outlive it.
    m_scene.page.unitsAdjoint.reset();
    return true;
}

bool PageBuilder::property(Operands& operands)
{
    const auto property = makeComObject<Property>(operands);
    if (!operands.complete() || !property->named() || !afford(property->characters()))
        return false;
    m_scene.receiver().OnSectionProperty(property.get());
    return true;
}

bool PageBuilder::thumbnail(Operands& operands)
{
    const CComBSTR extension(operands.text());
    const std::int32_t width = operands.integer();
    const std::int32_t height = operands.integer();
    const std::string bytes = operands.bytes();
    // The signs are checked before the casts below, which would turn -1 into 4294967295.
    if (!operands.complete() || width < 0 || height < 0 || !afford(kCharactersPerThumbnail))
        return false;
    // The block only points at the bytes and the extension, which are locals, so it is valid no
    // longer than the call to the receiver.
    EVarnThumbnail block{bytes.size(), bytes.data(), extension.get(), static_cast<std::uint32_t>(width),
                         static_cast<std::uint32_t>(height)};
    m_scene.receiver().OnThumbnail(CComVariant::byReference(&block));
    return true;
}

bool PageBuilder::markup(Operands& operands)
{
    if (!operands.complete())
        return false;
    // exchange() returns the former flag, so the receiver is told at the first such opcode of this
    // builder, and repeats still count as followed.
    if (!std::exchange(m_isMarkup, true))
        m_scene.receiver().OnK2dVisibility(m_number);
    return true;
}

bool PageBuilder::noPageCache(Operands& operands)
{
    if (!operands.complete())
        return false;
    if (!std::exchange(m_cacheDisabled, true))
        m_scene.receiver().OnDisablePageCache();
    return true;
}

} // namespace Renderer
