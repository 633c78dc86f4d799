#pragma once

#include "gvz/package/Attributes.h"
#include "platform/k3d/Records.h"

#include <memory>
#include <string_view>
#include <vector>

namespace GVZToolkit {

class GVZModelScene;

/// Turns the elements below a "ModelViewNode" into changes of its scene. Most are complete with their start tag; a
/// colour, matrix, visibility or cutting plane is held until its element ends, and is deleted unless it is recorded
/// then.
class ModelSceneReader
{
public:
    /// Ignores an element that it does not know. The scene must live until the element has ended. A "Channel" in a
    /// change that is no colour throws std::bad_cast.
    void start(GVZModelScene& scene, std::string_view name, const Attributes& attributes);
    void end(std::string_view name);
    /// Gives the change that is being held, if any, those of the attributes that have a prefix. Returns the scene of
    /// that change, or null when there is none.
    GVZModelScene* readUserAttributes(const Attributes& attributes);
    /// Gives the change that is being held, if any, a declaration of `prefix` (without its colon) for `uri`, which is
    /// written with its user attributes.
    void keepDeclaration(const GVZString& prefix, const GVZString& uri);

private:
    void hold(GVZModelScene& scene, std::unique_ptr<BBaseOpcodeHandler> change) noexcept;
    /// Lets go of the change that is being held, which is recorded when it is a `Record`.
    template <class Record>
    void finish();

    GVZModelScene* m_scene = nullptr; // that of m_change
    std::unique_ptr<BBaseOpcodeHandler> m_change;
    std::vector<TK_Cutting_Plane::Plane> m_planes;
    std::size_t m_planeLimit = 0;
};

} // namespace GVZToolkit
