#include "evarncore/messages/Problems.h"
#include "evarncore/messages/SectionMessages.h"
#include "evarncore/sheet/GraphicsTypes.h"
#include "evarncore/sheet/ResourceObjects.h"
#include "evarncore/sheet/ZrEVarnSectionImp.h"
#include "gvz/package/Section.h"
#include "renderer/Canvas.h"

#include <algorithm>
#include <limits>

HRESULT ZrEVarnSectionImp::getResourceCollection(const std::vector<GVZString>* roles, IZrCollection** collection)
{
    m_abortLoad = false;
    // The scene counts the bytes of a page from nothing, but reports only once it has read some.
    m_progress.setCount(0);
    if (!roles || !collection)
        return E_INVALIDARG;
    if (roles->empty())
        return S_FALSE;

    const GVZSection& section = _boundSection();
    std::vector<GVZResource*> resources;
    std::uint64_t bytes = 0;
    for (const GVZString& role : *roles) {
        for (GVZResource* resource : each(section.findResourcesByRole(role))) {
            resources.push_back(resource);
            // The sizes are only what the package claims, and a sum that wrapped would make a huge page look small.
            bytes += std::min(resource->size(), std::numeric_limits<std::uint64_t>::max() - bytes);
        }
    }
    m_progress.setTotal(bytes);

    CComPtr<IZrCollection> objects;
    const HRESULT made = makeKeyedCollection(objects);
    m_resourceCollection.replace(objects);
    if (FAILED(made))
        return made;
    objects.copyTo(collection);
    return addResourceObjects(*objects, section, resources, _needsCompleteTransform());
}

bool ZrEVarnSectionImp::_needsCompleteTransform()
{
    return m_completeTransform.isNeeded(getManifest(), _boundSection(), m_properties);
}

HRESULT ZrEVarnSectionImp::beginPage()
{
    m_streams.clear();
    // Fonts that an earlier load left waiting would share their names with this load's, and all be left out.
    m_pendingFonts.clear();
    if (!m_scene)
        return S_OK;

    m_scene->BeginPage();
    if (m_scene->GetPaper() != m_paper || m_paperCurrent)
        m_scene->SetPaper(m_paper.get(), /*fit=*/true);
    // A handler of the new paper may have destroyed the scene.
    if (m_scene)
        m_scene->CreateDynamicOverlays();
    return S_OK;
}

HRESULT ZrEVarnSectionImp::loadResource(IZrResource* item)
{
    CComBSTR roleText;
    CComBSTR mimeText;
    HRESULT result = item ? item->get_Role(roleText.put()) : E_INVALIDARG;
    if (SUCCEEDED(result))
        result = item->get_MimeType(mimeText.put());
    if (FAILED(result))
        return _failLoad(result);
    if (m_abortLoad)
        return S_FALSE;

    const std::u16string_view role = roleText.view();
    const std::u16string_view mime = mimeText.view();
    if (auto font = queryInterface<IZrFontResource>(item))
        return _queueFont(std::move(font));

    const auto image = queryInterface<IZrImageResource>(item);
    if (image && role != Role::kThumbnail && role != Role::kPreview)
        return _loadImage(*image, isMarkupRole(role));

    const auto graphic = queryInterface<IZrGraphicResource>(item);
    const bool fixedPage = mime == GraphicsType::kFixedPage;
    if (graphic && (fixedPage || mime == GraphicsType::kStream || mime == GraphicsType::kStreamVariant))
        return _loadStream(*item, *graphic, fixedPage, isMarkupRole(role));
    return S_FALSE;
}

HRESULT ZrEVarnSectionImp::_queueFont(CComPtr<IZrFontResource> font)
{
    if (!_expectScene())
        return _failLoad(E_FAIL);
    m_pendingFonts.push(std::move(font));
    return m_abortLoad ? E_ABORT : S_FALSE;
}

HRESULT ZrEVarnSectionImp::_loadImage(IZrImageResource& image, bool markup)
{
    if (!_expectScene())
        return E_FAIL;
    std::uint32_t id = 0;
    const HRESULT result = m_scene->AddImage(&image, &id);
    if (FAILED(result))
        return _failLoad(result);
    if (markup)
        m_streams.addMarkup(id);
    return result;
}

HRESULT ZrEVarnSectionImp::_loadStream(IZrResource& item, IZrGraphicResource& graphic, bool fixedPage, bool markup)
{
    if (!_expectScene())
        return E_FAIL;

    std::uint32_t number = 0;
    const auto draw = [&] {
        const SectionState::Raised drawing(m_state, SectionState::kDrawing);
        CComPtr<IZrCollection> related;
        if (!fixedPage)
            m_pendingFonts.addTo(*m_scene);
        else if (const HRESULT collected = _collectRelated(item, related); FAILED(collected))
            return collected;
        // An abort that came before the flag was raised has not told the scene.
        return m_abortLoad ? E_ABORT : m_scene->AddK2d(&graphic, &number, related.get());
    };
    CComBSTR objectID;
    HRESULT result = item.get_ObjectID(objectID.put());
    if (SUCCEEDED(result))
        result = draw();
    if (FAILED(result))
        return _failLoad(result);

    K2DObservableToken token(static_cast<std::int32_t>(number), objectID.view());
    if (m_observableCache)
        m_observableCache->updateToken(&token);
    if (!objectID.empty())
        m_streams.add(token.resourceID(), number);
    if (markup)
        _addMarkupStream(number);
    return result;
}

HRESULT ZrEVarnSectionImp::_collectRelated(IZrResource& page, CComPtr<IZrCollection>& related)
{
    CComVariant variant;
    page.get_PackageResource(&variant);
    const auto* resource = referencedObject<const GVZResource>(variant);
    if (!resource)
        return E_FAIL;

    std::vector<GVZResource*> targets;
    for (const auto& relationship : resource->relationships()) {
        if (GVZResource* target = _boundSection().findResourceByObjectID(relationship->resourceID()))
            targets.push_back(target);
    }
    const HRESULT made = makeKeyedCollection(related);
    return FAILED(made) ? made : addResourceObjects(*related, _boundSection(), targets, _needsCompleteTransform());
}

HRESULT ZrEVarnSectionImp::_failLoad(HRESULT failure)
{
    if (m_abortLoad)
        return E_ABORT;
    reportLoadError(*this);
    return failure;
}

void ZrEVarnSectionImp::_addMarkupStream(std::uint32_t number)
{
    m_streams.addMarkup(number);
    if (_expectScene())
        m_scene->SetK2dVisible(number, m_markupVisible);
}

HRESULT ZrEVarnSectionImp::endPage()
{
    if (!_expectScene())
        return _failLoad(E_FAIL);
    const HRESULT result = m_scene->EndPage();
    if (SUCCEEDED(result) && m_markupVisible)
        _prepareMarkupNodes();
    return result;
}

HRESULT ZrEVarnSectionImp::loadFinished(HRESULT result)
{
    return SUCCEEDED(result) ? _applyMarkupVisibility() : S_OK;
}

HRESULT ZrEVarnSectionImp::abortLoad()
{
    m_abortLoad = true;
    // While the flag is held raised, neither the draw nor the load can end, after which the host may destroy the scene.
    m_state.whileRaised(SectionState::kDrawing, [&] {
        if (m_scene)
            m_scene->Abort();
    });
    return S_OK;
}

HRESULT ZrEVarnSectionImp::clearScene()
{
    if (!m_scene)
        return S_FALSE;
    m_state.clear(SectionState::kLoaded);
    // The scene numbers its next page from the start, so the numbers of this one would lead to other streams.
    m_streams.clear();
    // The nodes go with the page: a highlight of none would otherwise count as a change.
    _dropHighlight();
    return guarded([&] {
        m_scene->Clear();
        return S_OK;
    });
}

void ZrEVarnSectionImp::redraw()
{
    if (EVarnDisplayCanvas* canvas = m_scene ? m_scene->GetDisplayCanvas() : nullptr)
        canvas->Repaint();
}

HRESULT ZrEVarnSectionImp::notifySectionProgress()
{
    return guarded([&] {
        dispatch(SectionProgressMessage(m_token, m_progress.percent()));
        return S_OK;
    });
}
