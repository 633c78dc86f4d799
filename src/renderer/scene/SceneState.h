#pragma once

#include "k2dtoolkit/ClassFactory.h"
#include "pageobjects/Paper.h"
#include "renderer/Canvas.h"
#include "renderer/SceneNotify.h"
#include "renderer/scene/Bag.h"
#include "renderer/scene/LayerRules.h"
#include "renderer/scene/Page.h"

#include <atomic>
#include <memory>
#include <mutex>

namespace Renderer {

/// All that an EVarnScene holds. Page objects refer to it weakly, since the host may keep them longer than the scene.
struct SceneState : std::enable_shared_from_this<SceneState>
{
    /// What the opcodes of one page may make the scene keep, in bytes. Those beyond it are passed over.
    static constexpr std::size_t kPageAllowance = 256 << 20;

    SceneState(IDispatch* bagObject, KT_Class_Factory* classFactory) : factory(classFactory), bag(bagObject) {}

    // These must be called without the lock.

    /// The scene's receiver, or one that ignores everything.
    EVarnSceneNotify& receiver() const noexcept;
    /// Makes `view` the one shown, and reports that.
    void show(const EVarnSceneContents::View& view);
    /// Reports that `bytes` more were taken in.
    void advance(std::size_t bytes);

    // These need the lock.

    Mapping paperToScreen(const EVarnAbstractCanvas& screen) const noexcept;
    Mapping k2dToScreen(const EVarnAbstractCanvas& screen) const noexcept;

    // What is constant, or guards itself

    KT_Class_Factory* const factory;
    const CComPtr<Layer> paperLayer = makeComObject<Layer>(std::weak_ptr<SceneState>(), u"Paper", true);
    std::atomic<EVarnSceneNotify*> notify{nullptr};
    std::atomic<bool> aborted{false};
    std::atomic<std::size_t> allowanceLeft{kPageAllowance};
    std::atomic<bool> readingK2d{false};
    std::atomic<EVarnColorMode> colorMode{EVarnColorMode::kFullColor};
    std::atomic<COLORREF> paperColor{RGB(255, 255, 255)};
    std::array<std::atomic<COLORREF>, 3> displayColors{};
    std::atomic<bool> hasOverlay{false};
    EVarnOverlay basePlane;
    EVarnOverlay overlay;
    EVarnDisplayCanvas canvas;

    // What the lock guards

    mutable std::mutex mutex;
    Bag bag;
    Page page;
    CComPtr<IZrPaper> paper;
    LayerRules layerRules;
    EVarnSceneContents::View currentView;
    bool viewChosen = false;
    std::u16string awaitedView; ///< asked for by name, and not yet defined by a stream
};

} // namespace Renderer
