/*
 * Turns calls such as setCamera() into change objects, passes them on one at a time, and writes
 * the recorded ones as XML. make() allocates a change and observes it, submit() sends it to
 * notify(), and record() is how a derived class keeps it. Instance changes bracket the changes
 * between them, so the order of the list decides which instance a change belongs to.
 */
#include "gvz/presentation/ModelScene.h"

#include "gvz/package/Instance.h"
#include "gvz/presentation/ModelSceneChanges.h"
#include "gvz/presentation/utility/HandOver.h"
#include "gvzcore/xml/XMLSerializer.h"

namespace GVZToolkit {

GVZModelScene::~GVZModelScene()
{
    // Destroys the changes newest first, an order that the vector's own destructor does not
    // promise.
    while (!m_changes.empty())
        m_changes.pop_back();
}

template <class Change, class... Args>
std::unique_ptr<Change> GVZModelScene::make(const tAllocationFailure& failure, Args&&... args)
{
    auto change = allocate<Change>(failure, std::forward<Args>(args)...);
    change->setObserver(this);
    return change;
}

std::unique_ptr<TK_Color> GVZModelScene::getColorHandler()
{
    return make<_K3DColor>(kHandlerAllocationFailed);
}

std::unique_ptr<TK_Matrix> GVZModelScene::getModellingMatrixHandler()
{
    return make<_K3DTransform>(kHandlerAllocationFailed, K3DOpcode::kModellingMatrix);
}

std::unique_ptr<TK_Visibility> GVZModelScene::getVisibilityHandler()
{
    return make<_K3DVisibility>(kHandlerAllocationFailed);
}

std::unique_ptr<TK_Cutting_Plane> GVZModelScene::getCuttingPlaneHandler()
{
    return make<_K3DCuttingPlanes>(kHandlerAllocationFailed);
}

std::unique_ptr<TK_Matrix> GVZModelScene::getTextureMatrixHandler()
{
    return make<_K3DTransform>(kHandlerAllocationFailed, K3DOpcode::kTextureMatrix);
}

void GVZModelScene::submit(std::unique_ptr<BBaseOpcodeHandler> change)
{
    // Observing again directs the notification here even if the change was made elsewhere or by
    // another scene.
    change->setObserver(this);
    handOver(std::move(change), [](BBaseOpcodeHandler* handler) { handler->notifyObserver(0); });
}

void GVZModelScene::setCurrentInstance(const GVZInstance& instance)
{
    setCurrentInstanceID(instance.id());
}

void GVZModelScene::setCurrentInstanceID(const GVZString& id)
{
    // The same id also closes and reopens its instance. If opening then fails, the earlier
    // instance stays closed.
    closeInstance();
    openInstance(id);
}

void GVZModelScene::setCamera(const K3DCamera& camera, bool smoothTransition)
{
    submit(make<_K3DCamera>(kHandlerAllocationFailed, camera, smoothTransition));
}

void GVZModelScene::setGeometricVariationIndex(std::int32_t index)
{
    // Only the named option is set here and in the next two setters; the others keep their
    // defaults.
    submit(make<_K3DInstanceOptions>(kHandlerAllocationFailed, tInstanceOptions{.geometricVariation = index}));
}

void GVZModelScene::setVisibility(bool on)
{
    submit(make<_K3DInstanceOptions>(kHandlerAllocationFailed, tInstanceOptions{.visible = on}));
}

void GVZModelScene::setTransparency(bool on)
{
    submit(make<_K3DInstanceOptions>(kHandlerAllocationFailed, tInstanceOptions{.transparent = on}));
}

void GVZModelScene::lockAttribute(std::int32_t kind)
{
    submit(make<_K3DAttributeLock>(kHandlerAllocationFailed, kind, true));
}

void GVZModelScene::unlockAttribute(std::int32_t kind)
{
    submit(make<_K3DAttributeLock>(kHandlerAllocationFailed, kind, false));
}

void GVZModelScene::setDisplayMode(std::int32_t mode)
{
    submit(make<_K3DDisplayMode>(kHandlerAllocationFailed, mode));
}

void GVZModelScene::close()
{
    closeInstance();
}

void GVZModelScene::serializeXML(GVZXMLSerializer& serializer, std::uint32_t flags)
{
    serializer.startElement(u"ModelScene");
    bool inInstance = false;
    for (const auto& change : m_changes) {
        if (const auto* instance = dynamic_cast<const _K3DInstance*>(change.get())) {
            // The flag follows the elements actually written, not m_instanceOpen. For close, open
            // A, open B, the close is skipped, A is ended just before B starts, and B is ended
            // after the loop.
            const bool wasInInstance = std::exchange(inInstance, instance->opens());
            if (!wasInInstance && !inInstance)
                continue;
            if (wasInInstance && inInstance)
                serializer.endElement();
        }
        change->serializeXML(serializer, flags);
    }
    if (inInstance)
        serializer.endElement();
    serializer.endElement();
}

void GVZModelScene::record(GVZModelSceneChangeHandler& change)
{
    const auto* instance = dynamic_cast<const _K3DInstance*>(&change);
    // The id is copied first because a failure here, or in growing the list, must leave the change
    // with the caller. Once emplace_back() succeeds, the scene owns it.
    GVZString id = instance ? instance->id() : GVZString();
    m_changes.emplace_back(&change);

    change.m_recorded = true;
    if (instance) {
        m_instanceOpen = instance->opens();
        if (m_instanceOpen)
            m_currentInstanceID = std::move(id);
    }
}

void GVZModelScene::closeInstance(const std::source_location& where)
{
    if (!m_instanceOpen)
        return;
    submit(make<_K3DInstance>({kHandlerAllocationFailed, where}));
    // Set only after submit() returns, so a refused change leaves the instance counted as open.
    // record() sets the flag as well, but notify() need not call it.
    m_instanceOpen = false;
}

void GVZModelScene::openInstance(const GVZString& id, const std::source_location& where)
{
    submit(make<_K3DInstance>({kHandlerAllocationFailed, where}, id));
    m_instanceOpen = true;
}

} // namespace GVZToolkit
