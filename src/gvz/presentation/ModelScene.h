#pragma once

#include "gvz/presentation/ModelSceneChangeHandler.h"
#include "gvz/publisher/model/AttributeHandlerBuilder.h"
#include "gvz/publisher/model/FeatureHandlerBuilder.h"
#include "gvz/publisher/model/GeometryHandlerBuilder.h"
#include "platform/k3d/Camera.h"

#include <memory>
#include <vector>

namespace GVZToolkit {

class GVZInstance;

/// Publishes what a model view changes in a 3D model. Each operation makes a change and hands it to notify(), which a
/// derived class implements: that takes the change over, unless it throws. Used by one thread at a time.
class GVZModelScene : public GVZAttributeHandlerBuilder,
                      public GVZGeometryHandlerBuilder,
                      public GVZFeatureHandlerBuilder,
                      public BaseOpcodeHandlerObserver,
                      public GVZXMLSerializable
{
public:
    /// What lockAttribute() and unlockAttribute() apply to.
    enum AttributeKind : std::int32_t
    {
        kColor = 0x02,
        kCuttingPlane = 0x04,
        kModellingMatrix = 0x08,
        kTextureMatrix = 0x10,
        kVisibility = 0x20,
    };

    enum DisplayMode : std::int32_t
    {
        kShaded = 1,
        kEdges = 2,
        /// So does any other value count.
        kShadedWithEdges = 3,
    };

    // The changes; see ModelSceneChanges.h.
    class _K3DXMLPseudoHandler;
    class _K3DInstance;
    class _K3DInstanceOptions;
    class _K3DAttributeLock;
    class _K3DCamera;
    class _K3DDisplayMode;
    class _K3DColor;
    class _K3DCuttingPlanes;
    class _K3DTransform;
    class _K3DVisibility;

    using Changes = std::vector<std::unique_ptr<GVZModelSceneChangeHandler>>;

    ~GVZModelScene() override;

    // Each of these is a new, empty change that this scene observes. Fill it, then submit() it.
    std::unique_ptr<TK_Color> getColorHandler() override;
    std::unique_ptr<TK_Matrix> getModellingMatrixHandler() override;
    std::unique_ptr<TK_Visibility> getVisibilityHandler() override;
    std::unique_ptr<TK_Cutting_Plane> getCuttingPlaneHandler() override;
    std::unique_ptr<TK_Matrix> getTextureMatrixHandler() override;

    /// Hands a change to this scene's notify(), and deletes one that is refused.
    void submit(std::unique_ptr<BBaseOpcodeHandler> change);

    virtual void setCurrentInstance(const GVZInstance& instance);
    /// Closes the open instance, if any, and opens this one for the changes that follow.
    virtual void setCurrentInstanceID(const GVZString& id);
    virtual void setCamera(const K3DCamera& camera, bool smoothTransition);
    virtual void setGeometricVariationIndex(std::int32_t index);
    virtual void setVisibility(bool on);
    virtual void setTransparency(bool on);
    virtual void lockAttribute(std::int32_t kind);
    virtual void unlockAttribute(std::int32_t kind);
    virtual void setDisplayMode(std::int32_t mode);
    /// Comes before the changes of a replay.
    virtual void open() {}
    /// Closes the open instance, if any.
    virtual void close();

    /// Writes "ModelScene", which is balanced whether or not the instances were closed.
    void serializeXML(GVZXMLSerializer& serializer, std::uint32_t flags) override;

    /// What has been recorded, in order.
    const Changes& changes() const noexcept { return m_changes; }

protected:
    /// Appends a change and takes it over, unless it throws. An instance change opens or closes its instance.
    void record(GVZModelSceneChangeHandler& change);
    void closeInstance(const std::source_location& where = std::source_location::current());
    void openInstance(const GVZString& id, const std::source_location& where = std::source_location::current());

    bool instanceOpen() const noexcept { return m_instanceOpen; }
    /// That of the open instance, or of the last one that was.
    const GVZString& currentInstanceID() const noexcept { return m_currentInstanceID; }

private:
    template <class Change, class... Args>
    std::unique_ptr<Change> make(const tAllocationFailure& failure, Args&&... args);

    Changes m_changes;
    bool m_instanceOpen = false;
    GVZString m_currentInstanceID;
};

} // namespace GVZToolkit
