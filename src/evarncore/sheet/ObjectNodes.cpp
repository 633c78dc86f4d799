/*
 * Finds the scene nodes that draw an observable and highlights, flags or measures them; it also
 * lists the fonts that the scene uses. The way leads from the observable to its graphics, from a
 * graphic's resource ID through m_streams to a number, and from that number and a node ID through
 * m_scene to the node. _visitObjectNodes walks it, and is handed what to do with a node.
 * m_highlight keeps the highlighted nodes beside a count of dropped pages, by which nodes of a
 * page that went meanwhile are told apart.
 */
#include "evarncore/requests/Corners.h"
#include "evarncore/sheet/ZrEVarnSectionImp.h"
#include "objectframework/Observable.h"
#include "objectframework/ObservableUtility.h"
#include "pageobjects/Font.h"
#include "platform/com/Activation.h"

#include <algorithm>
#include <array>

namespace {

// Compares the items as IUnknown, the one interface for which COM promises the same pointer for
// the same object. A null collection equals only another null one, not an empty one.
bool holdTheSame(const CComPtr<IZrCollection>& one, const CComPtr<IZrCollection>& other)
{
    return !one == !other && itemsOf<IUnknown>(one.get()) == itemsOf<IUnknown>(other.get());
}

// The box runs lower x, lower y, upper x, upper y. While it holds nothing its numbers are ignored:
// zeros and an extent from (2, 3) to (5, 7) give 2, 3, 5, 7, where a union would start at 0, 0.
void extend(std::span<double, 4> box, bool holdsAny, const EVarnBox& more) noexcept
{
    const EVarnBox all = holdsAny ? more.unitedWith({{box[0], box[1]}, {box[2], box[3]}}) : more;
    std::ranges::copy(std::array{all.lower.x, all.lower.y, all.upper.x, all.upper.y}, box.begin());
}

HRESULT addFont(IZrCollection& list, const EVarnFont& loaded)
{
    CComPtr<IZrFont> font;
    if (FAILED(createInstance(CLSID_ZrFont, font)))
        return E_OUTOFMEMORY;
    if (FAILED(font->put_Name(CComBSTR(loaded.name).get())) || FAILED(font->put_Value(loaded.value)))
        return E_FAIL;
    return list.Add(font.get(), nullptr);
}

} // namespace

std::vector<ObservableGraphics*> ZrEVarnSectionImp::_graphicsOf(Observable* observable)
{
    ObservableUtility::GraphicsCollector graphics;
    if (m_observableCache)
        ObservableUtility().getGraphics(observable, m_observableCache.get(), &graphics, getToolkitSection());
    return graphics.getGraphics();
}

HRESULT ZrEVarnSectionImp::_visitObjectNodes(Observable* observable,
                                             const std::function<HRESULT(IZrPageObjectNode3&)>& visit,
                                             AbsentGraphics absent)
{
    // Stays S_OK when there is nothing to visit, and otherwise ends as the code of the last
    // GetObjectNode; success codes of visit are dropped.
    HRESULT result = S_OK;
    for (ObservableGraphics* graphic : _graphicsOf(observable)) {
        // Without a scene every graphic counts as absent. With kFail the walk ends at the first
        // absent one, and what visit did to earlier nodes stays done.
        const auto number = m_scene ? m_streams.find(graphic->resourceID()) : std::nullopt;
        if (!number && absent == AbsentGraphics::kFail)
            return E_FAIL;
        if (!number)
            continue;

        ObservableUtility::GraphicsIDCollector ids;
        ObservableUtility().getGraphicsIDs(graphic, &ids, getToolkitSection());
        for (const std::uint32_t id : ids.getGraphicsIDs()) {
            CComPtr<IZrPageObjectNode3> node;
            result = m_scene->GetObjectNode(*number, static_cast<std::int32_t>(id), node.put());
            if (FAILED(result))
                return result;
            if (const HRESULT visited = node ? visit(*node) : S_OK; FAILED(visited))
                return visited;
        }
    }
    return result;
}

HRESULT ZrEVarnSectionImp::highlightObservable(Observable* observable)
{
    return guarded([&] {
        // Read before the gathering: if it is 4 here and _dropHighlight makes it 5 meanwhile, the
        // comparison under the lock notices.
        const std::uint64_t page = m_highlight.lock()->pagesGone;
        CComPtr<IZrCollection> nodes;
        // An observable without graphics leaves nodes null, which takes the old highlight away
        // further down.
        if (!_graphicsOf(observable).empty()) {
            throwIfFailed(createInstance(CLSID_ZrCollection, nodes));
            throwIfFailed(
                _visitObjectNodes(observable, [&](IZrPageObjectNode3& node) { return nodes->Add(&node, nullptr); }));
        }
        const CComPtr<IZrCollection> highlighted = m_highlight.lock()->nodes;
        if (holdTheSame(nodes, highlighted))
            return S_FALSE;

        const auto leaving = itemsOf<IZrHighlight>(highlighted.get());
        const auto entering = itemsOf<IZrHighlight>(nodes.get());
        {
            const auto highlight = m_highlight.lock();
            // The nodes were gathered from a page that has gone since, and draw nothing.
            if (highlight->pagesGone != page)
                return S_FALSE;
            highlight->nodes = nodes;
        }
        // Off comes before on, so a node in both collections ends highlighted: in a change from A,
        // B to B, C, node B goes off and on again.
        for (const auto& node : leaving)
            node->put_Highlighted(VARIANT_FALSE);
        for (const auto& node : entering)
            node->put_Highlighted(VARIANT_TRUE);
        return S_OK;
    });
}

void ZrEVarnSectionImp::_dropHighlight()
{
    // The nodes are released once the lock has been left.
    const CComPtr<IZrCollection> gone = [&] {
        const auto highlight = m_highlight.lock();
        // Counts even when nothing is highlighted, as a highlightObservable under way may hold
        // nodes that it has not stored yet.
        ++highlight->pagesGone;
        return std::exchange(highlight->nodes, nullptr);
    }();
}

HRESULT ZrEVarnSectionImp::setObservableNodeState(Observable* observable, bool state)
{
    const auto flag = [&](IZrPageObjectNode3& node) {
        node.put_Flag(variantBool(state));
        return S_OK;
    };
    return guarded([&] { return _visitObjectNodes(observable, flag, AbsentGraphics::kFail); });
}

HRESULT ZrEVarnSectionImp::getObservableExtents(Observable* observable, double* box, bool* found)
{
    if (!box || !found)
        return E_INVALIDARG;
    // The caller's box changes only once every node has been measured.
    std::array<double, 4> extents{};
    std::copy_n(box, extents.size(), extents.begin());
    // True on entry means that the box already holds an extent to be kept, so calls for several
    // observables can build up one box.
    bool any = *found;
    const auto takeIn = [&](IZrPageObjectNode3& node) {
        CComPtr<IDispatch> object;
        throwIfFailed(node.get_Extent(object.put()));
        if (const auto extent = object.as<IZrExtent>()) {
            EVarnBox corners = cornersOf(*extent);
            screenToPaper(&corners.lower.x, &corners.lower.y);
            screenToPaper(&corners.upper.x, &corners.upper.y);
            extend(extents, std::exchange(any, true), corners);
        }
        return S_OK;
    };
    const HRESULT result = guarded([&] { return _visitObjectNodes(observable, takeIn); });
    if (SUCCEEDED(result)) {
        std::ranges::copy(extents, box);
        *found = any;
    }
    return result;
}

HRESULT ZrEVarnSectionImp::getUsedFonts(IZrCollection** fonts)
{
    // The list is handed out whole or not at all.
    if (!emptied(fonts))
        return E_INVALIDARG;
    return guarded([&] {
        // Without a scene the list is empty, but still a list.
        CComPtr<IZrCollection> list;
        throwIfFailed(createInstance(CLSID_ZrCollection, list));
        list->put_Keyed(VARIANT_FALSE);
        if (m_scene) {
            for (const EVarnFont& font : m_scene->GetFonts()) {
                if (m_scene->IsUsedFont(font.name.c_str()))
                    throwIfFailed(addFont(*list, font));
            }
        }
        list.copyTo(fonts);
        return S_OK;
    });
}
