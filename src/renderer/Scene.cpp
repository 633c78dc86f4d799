/*
 * Sets up a scene, resets its page and answers for its paper, nodes and content. What the scene
 * knows sits in a shared SceneState, which a read can keep alive after the scene itself is gone.
 * The page, the paper and the current view are guarded by the state's mutex, and reports to the
 * receiver go out after it is released. BeginPage() must come before the streams of a new page,
 * since it drops the old content and lifts an earlier abort.
 */
#include "renderer/Scene.h"

#include "renderer/scene/SceneState.h"

namespace {

// The member pointer picks which mark to drop, so both public calls share this loop under the
// lock.
void clearNodeFlag(const Renderer::SceneState& state, bool EVarnSceneContents::Node::* flag)
{
    const std::scoped_lock lock(state.mutex);
    for (const auto& node : state.page.nodes.values())
        node->set(flag, false);
}

} // namespace

EVarnScene::EVarnScene(IDispatch* bag, KT_Class_Factory* factory)
    : m_state(std::make_shared<Renderer::SceneState>(bag, factory))
{
    m_state->canvas.SetScene(this);
}

EVarnScene::~EVarnScene()
{
    SetSceneReceiver(nullptr);
    // Clear() lowers the aborted flag, so it has to run before the flag is raised for good.
    Clear();
    // A read whose receiver destroys the scene passes over the rest of its stream, which would fill the lists again.
    m_state->aborted = true;
}

HRESULT EVarnScene::Create()
{
    const std::scoped_lock lock(m_state->mutex);
    return m_state->factory ? m_state->bag.makeLists() : E_INVALIDARG;
}

void EVarnScene::SetSceneReceiver(EVarnSceneNotify* receiver)
{
    m_state->notify = receiver;
}

HRESULT EVarnScene::BeginPage()
{
    Clear();
    return S_OK;
}

HRESULT EVarnScene::EndPage()
{
    const std::scoped_lock lock(m_state->mutex);
    m_state->page.ended = true;
    // A view that AddView() is still waiting for is given up once the page has ended.
    m_state->awaitedView.clear();
    return S_OK;
}

void EVarnScene::Clear()
{
    const std::scoped_lock lock(m_state->mutex);
    m_state->bag.emptyLists();
    // The counters for graphics and fonts are part of the page, so numbering starts afresh and
    // numbers handed out earlier no longer hold.
    m_state->page = Renderer::Page();
    m_state->allowanceLeft = Renderer::SceneState::kPageAllowance;
    m_state->aborted = false;
}

void EVarnScene::Abort()
{
    m_state->aborted = true;
}

CComPtr<IZrPaper> EVarnScene::GetPaper() const
{
    const std::scoped_lock lock(m_state->mutex);
    return m_state->paper;
}

void EVarnScene::SetPaper(IZrPaper* paper, bool fit)
{
    EVarnBox whole;
    // The paper is measured before the lock is taken. The lower corner stays at (0, 0), so a size
    // of 210 by 297 gives a view from there to (210, 297).
    const bool measured = paper && SUCCEEDED(paper->GetSize(&whole.upper.x, &whole.upper.y));
    {
        const std::scoped_lock lock(m_state->mutex);
        m_state->paper = paper;
        if (fit && measured && !m_state->viewChosen)
            m_state->currentView.paper = whole;
    }
    m_state->receiver().OnPaperChanged();
}

void EVarnScene::CreateDynamicOverlays()
{
    m_state->hasOverlay = true;
}

void EVarnScene::ClearFillRenditionsToHandleWhenSwappingColors()
{
    clearNodeFlag(*m_state, &EVarnSceneContents::Node::preparedForColorSwap);
}

void EVarnScene::ClearRenditionToHandleForGreyScale()
{
    clearNodeFlag(*m_state, &EVarnSceneContents::Node::preparedForGreyScale);
}

HRESULT EVarnScene::GetObjectNode(std::uint32_t number, std::int32_t id, IZrPageObjectNode3** node) const
{
    if (!node)
        return E_POINTER;
    *node = nullptr;
    const std::scoped_lock lock(m_state->mutex);
    if (!m_state->page.knows(number))
        return E_INVALIDARG;
    // The key joins stream number and node id, so two streams may use the same id.
    const auto* found = m_state->page.nodes.find({number, id});
    return found ? found->copyTo(node) : S_FALSE;
}

EVarnDisplayCanvas* EVarnScene::GetDisplayCanvas() const
{
    return &m_state->canvas;
}

EVarnSceneContents EVarnScene::Inspect() const
{
    EVarnSceneContents contents;
    contents.colorMode = m_state->colorMode;
    contents.colorSwaps = m_state->basePlane.GetColorSwaps();
    std::copy(m_state->displayColors.begin(), m_state->displayColors.end(), contents.displayColors.begin());
    contents.paperColor = m_state->paperColor;
    contents.paperVisible = m_state->paperLayer->visible();

    const std::scoped_lock lock(m_state->mutex);
    contents.currentView = m_state->currentView;
    m_state->page.inspect(contents);
    return contents;
}
