#include "evarncore/messages/Problems.h"
#include "evarncore/messages/SectionMessages.h"
#include "evarncore/sheet/GraphicsTypes.h"
#include "evarncore/sheet/ZrEVarnSectionImp.h"
#include "gvz/package/EVarnSection.h"
#include "gvz/package/GraphicResource.h"
#include "gvzapp/GlobalSection.h"

namespace {

/// Whether the nodes of the resource can stand for observables: a K2D stream in either of the forms that a load draws.
bool drawsObservables(const GVZResource& resource)
{
    const GVZString& role = resource.role();
    const GVZString& mime = resource.mime();
    return (role == Role::kGraphics2D || role == Role::kVectorMarkup2D || role == Role::kVectorOverlay2D) &&
           (mime == GraphicsType::kStream || mime == GraphicsType::kStreamVariant) &&
           dynamic_cast<const GVZGraphicResource*>(&resource);
}

} // namespace

HRESULT ZrEVarnSectionImp::registerGraphicResources()
{
    bool marked = false;
    {
        const std::lock_guard held(m_markupTree.lock);
        // Raised in one step with the test, before the work: that announces the markups, and a handler that registers
        // again, on this thread that the lock lets in, must find the work under way.
        if (m_state.testAndSet(SectionState::kGraphicResourcesRegistered))
            return S_FALSE;

        ignoringFailure([&] {
            _registerStreams();
            _buildInstanceTrees(m_markupTree, /*announce=*/true);
            if (m_state.has(SectionState::kLoaded))
                marked = _showMarkupVisibility();
        });
    }
    // As with every change of the marks, the redraw waits until the lock is left.
    if (marked)
        ignoringFailure([&] { redraw(); });
    return S_OK;
}

void ZrEVarnSectionImp::_registerStreams()
{
    if (!m_observableCache)
        return;
    m_observableCache->setSection(&_boundSection());

    // A load may be under way or over, and a stream that it has numbered must not fall back to the placeholder. One
    // that it left out still needs the placeholder, or no observable that it draws could have tokens.
    const auto held = m_observableCache->hold();
    for (auto [href, resource] : each(_boundSection().getResourcesByHREF()))
        _registerStream(*resource);
    // A tree that was asked for earlier holds observables that got no tokens, as the cache had no section then to tell
    // their graphics by. One whose stream is not registered still gets none.
    ignoringFailure([&] { m_observableCache->makeMissingTokens(); });
}

void ZrEVarnSectionImp::_registerStream(const GVZResource& resource)
{
    if (drawsObservables(resource) && !m_observableCache->findNumber(resource.objectID())) {
        K2DObservableToken token(K2DObservableToken::kPlaceholder, resource.objectID());
        m_observableCache->updateToken(&token);
    }
}

ResponsePtr ZrEVarnSectionImp::handle(GVZAppEVarnSectionReadyMessage& message)
{
    if (message.section == this)
        registerGraphicResources();
    return nullptr;
}

ResponsePtr ZrEVarnSectionImp::handle(GVZAppEVarnResourceReadyMessage& message)
{
    try {
        if (isBoundTo(message.section) && !m_paperDelivered)
            _deliverPaper();
    } catch (const GVZException& failure) {
        dispatch(DocumentErrorMessage(ProblemMessage::kDocumentError, ProblemMessage::kSection,
                                      ProblemMessage::kToolkitException, describeProblem(&failure)));
    }
    return nullptr;
}

void ZrEVarnSectionImp::_deliverPaper()
{
    const GVZPaper* paper = static_cast<GVZEVarnSection&>(_boundSection()).paper();
    if (!paper || !m_paper)
        return;

    // A variant cannot say that its object is only read.
    if (const auto setup = m_paper.as<IZrPaperSetup>())
        setup->SetPackagePaper(CComVariant::byReference(const_cast<GVZPaper*>(paper)));
    if (const auto color = m_paper.as<IZrPaperColor>())
        color->put_Delivered(1);
    m_paperDelivered = true;
}

ResponsePtr ZrEVarnSectionImp::handle(GVZAppEVarnGlobalSectionReadyMessage& message)
{
    if (message.section && message.section == getGlobalSection()) {
        m_completeTransform.forget();
        ignoringFailure([&] { _rebuildStandardTree(); });
    }
    return nullptr;
}

void ZrEVarnSectionImp::_rebuildStandardTree()
{
    const std::lock_guard held(m_standardTree.lock);
    if (!m_standardTree.tree || !m_standardTree.data.objectDefinition)
        return;

    SheetTree previous;
    previous.swapContents(m_standardTree);
    if (FAILED(_buildInstanceTrees(m_standardTree, /*announce=*/true))) {
        previous.swapContents(m_standardTree);
        return;
    }
    previous.release();
    dispatch(ObjectDefinitionChangedMessage(m_token, 0));
}
