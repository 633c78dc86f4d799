/*
 * Takes fonts, streams and images into the page. Streams and images share one path, takeIn(): it
 * reserves a number under the lock, reads the resource without holding that lock, and enters the
 * graphic in the page once the read has succeeded. Fonts arrive as bytes in memory and are entered
 * directly, with ids from a counter of their own. The remaining calls look up or change what the
 * page has kept.
 */
#include "renderer/Scene.h"
#include "renderer/scene/RaisedFlag.h"
#include "renderer/scene/SceneState.h"
#include "renderer/stream/K2dReader.h"
#include "renderer/stream/PageBuilder.h"
#include "renderer/stream/ResourceBytes.h"

#include <algorithm>
#include <memory>

using namespace Renderer;

namespace {

constexpr std::u16string_view kFixedPage = u"application/vnd.brmr-package.gvzx-fixedpage+xml";

std::u16string textOf(IZrResource& resource, HRESULT (IZrResource::*getter)(BSTR*))
{
    CComBSTR text;
    throwIfFailed((resource.*getter)(text.put()));
    return std::u16string(text.view());
}

/// Gives the graphic the next number, and keeps it once its stream has been read to the end.
HRESULT takeIn(SceneState& scene, IDispatch* object, Page::Graphic graphic, std::uint32_t* number)
{
    const auto resource = queryInterface<IZrResource>(object);
    if (!resource || !number)
        return E_INVALIDARG;

    // This refers into `graphic`, so what the read finds out lands there. It must not be used
    // after the move at the end.
    EVarnSceneContents::Graphic& facts = graphic.facts;
    facts.href = textOf(*resource, &IZrResource::get_Href);
    if (const auto placed = resource.as<IZrGraphicResource>())
        throwIfFailed(placed->get_TransformMode(&facts.transformMode));
    {
        const std::scoped_lock lock(scene.mutex);
        // The number is taken before the read because the builder needs it. A failed read does not
        // give it back: if number 4 fails, the next graphic gets 5.
        facts.number = scene.page.nextNumber++;
    }

    ResourceBytes bytes(*resource, scene, facts);
    if (graphic.isImage) {
        // For an image the skipped bytes are not counted as passed over, since nothing in it was
        // meant to be followed here.
        bytes.skipToEnd();
    } else if (textOf(*resource, &IZrResource::get_MimeType) == kFixedPage) {
        // A fixed page is read to its end but not interpreted, so all that was skipped counts as
        // passed over.
        facts.passedOver = bytes.skipToEnd();
    } else {
        PageBuilder builder(scene, facts.number);
        facts.passedOver = K2dReader(bytes, builder).readToEnd();
    }

    // Reading to the end does not itself tell success from failure; the result kept by `bytes`
    // does.
    if (FAILED(bytes.result())) {
        // An abort is returned but not reported as an error, as the stream itself need not be
        // unreadable.
        const std::u16string reason = textOf(*resource, &IZrResource::get_Failure);
        if (bytes.result() != E_ABORT)
            scene.receiver().OnError(EVarnSceneCode::kUnreadableStream, CComVariant(facts.href + u": " + reason));
        return bytes.result();
    }

    const std::scoped_lock lock(scene.mutex);
    *number = facts.number;
    // The caller's number is written just before this, so after a failure it still has its old
    // value.
    scene.page.graphics.insert_or_assign(*number, std::move(graphic));
    return S_OK;
}

} // namespace

HRESULT EVarnScene::AddFont(const MemoryFile& file, std::uint32_t request, std::uint8_t privilege,
                            std::uint8_t characterCode, BSTR canonicalName, BSTR logfontName, IUnknown* tag,
                            std::uint32_t* id, bool replace)
{
    if (!file.bytes || !id)
        return E_INVALIDARG;
    EVarnSceneContents::Font font{{},
                                  std::u16string(bstrView(canonicalName)),
                                  std::u16string(bstrView(logfontName)),
                                  request,
                                  privilege,
                                  characterCode};
    // A tag that is no resource is accepted, and the font then has an empty href.
    if (const auto resource = queryInterface<IZrResource>(tag))
        font.href = textOf(*resource, &IZrResource::get_Href);
    account(font, {static_cast<const char*>(file.bytes), file.size});
    {
        const std::scoped_lock lock(m_state->mutex);
        auto& fonts = m_state->page.fonts;
        // This compares with the new font's name, so it must run before that font is moved into
        // the list. The replacement goes to the end and gets a new id.
        if (replace)
            std::erase_if(fonts, [&](const auto& other) { return other.canonicalName == font.canonicalName; });
        fonts.push_back(std::move(font));
        *id = m_state->page.nextFontID++;
    }
    m_state->advance(file.size);
    return S_OK;
}

HRESULT EVarnScene::AddK2d(IZrGraphicResource* graphic, std::uint32_t* number, IZrCollection* related)
{
    // A receiver may destroy the scene during the read: its state lasts until the read returns.
    const std::shared_ptr<SceneState> state = m_state;
    // Declared after `state`, so it is destroyed first, while the flag it refers to still exists.
    const RaisedFlag reading(state->readingK2d);
    Page::Graphic stream;
    for (const auto& resource : itemsOf<IZrResource>(related))
        stream.facts.related.push_back(textOf(*resource, &IZrResource::get_Href));
    return takeIn(*state, graphic, std::move(stream), number);
}

HRESULT EVarnScene::AddImage(IZrImageResource* image, std::uint32_t* id)
{
    const std::shared_ptr<SceneState> state = m_state;
    return takeIn(*state, image, {.facts = {}, .isImage = true}, id);
}

HRESULT EVarnScene::SetK2dVisible(std::uint32_t number, bool visible)
{
    const std::scoped_lock lock(m_state->mutex);
    Page& page = m_state->page;
    if (!page.knows(number))
        return E_INVALIDARG;
    // Only hidden numbers are stored, so a graphic is visible unless listed, and repeating a call
    // changes nothing.
    if (visible)
        page.hiddenGraphics.erase(number);
    else
        page.hiddenGraphics.insert(number);
    return S_OK;
}

std::vector<EVarnFont> EVarnScene::GetFonts() const
{
    const std::scoped_lock lock(m_state->mutex);
    std::vector<EVarnFont> table;
    // The value is the request number that the caller gave, not the id that AddFont() returned.
    for (const auto& font : m_state->page.fonts)
        table.push_back({font.canonicalName, font.request});
    return table;
}

bool EVarnScene::IsUsedFont(const char16_t* name) const
{
    const std::scoped_lock lock(m_state->mutex);
    return name && m_state->page.usedFonts.contains(std::u16string_view(name));
}
