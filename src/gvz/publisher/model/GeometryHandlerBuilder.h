/*
 * Offers one getter for each kind of geometry, with a refusal as the default body. Nothing is
 * shared between the getters and no state is kept, so a derived builder can support any selection
 * of them.
 */
#pragma once

#include "gvz/publisher/model/HandlerBuilder.h"

namespace GVZToolkit {

/// Hands out handlers for the geometry of a scene.
class GVZGeometryHandlerBuilder
{
public:
    // Lets a derived builder be destroyed through a pointer to this base.
    virtual ~GVZGeometryHandlerBuilder() = default;

    // A supporting override passes ownership to the caller through the returned pointer. Mark it
    // "override": a slip in the name would otherwise declare a new function and leave this
    // throwing one in effect.
    virtual tOpcodeHandlerPointer getAreaLightHandler() { refuseHandler(); }
    virtual tOpcodeHandlerPointer getCircleHandler() { refuseHandler(); }
    // Related kinds do not stand in for one another: a builder that overrides only
    // getCircleHandler() still throws for arcs, chords and wedges.
    virtual tOpcodeHandlerPointer getCircularArcHandler() { refuseHandler(); }
    virtual tOpcodeHandlerPointer getCircularChordHandler() { refuseHandler(); }
    virtual tOpcodeHandlerPointer getCircularWedgeHandler() { refuseHandler(); }
    virtual tOpcodeHandlerPointer getClipRectangleHandler() { refuseHandler(); }
    virtual tOpcodeHandlerPointer getClipRegionHandler() { refuseHandler(); }
    // The one getter here with a concrete type. Code that collects planes can pass them to
    // setPlanes() directly, whereas a tOpcodeHandlerPointer would first need a cast.
    virtual std::unique_ptr<TK_Cutting_Plane> getCuttingPlaneHandler() { refuseHandler(); }
    virtual tOpcodeHandlerPointer getCylinderHandler() { refuseHandler(); }
    virtual tOpcodeHandlerPointer getDistantLightHandler() { refuseHandler(); }
    virtual tOpcodeHandlerPointer getEllipseHandler() { refuseHandler(); }
    virtual tOpcodeHandlerPointer getEllipticalArcHandler() { refuseHandler(); }
    virtual tOpcodeHandlerPointer getGlyphDefinitionHandler() { refuseHandler(); }
    virtual tOpcodeHandlerPointer getGridHandler() { refuseHandler(); }
    virtual tOpcodeHandlerPointer getImageHandler() { refuseHandler(); }
    virtual tOpcodeHandlerPointer getLineHandler() { refuseHandler(); }
    virtual tOpcodeHandlerPointer getLocalLightHandler() { refuseHandler(); }
    virtual tOpcodeHandlerPointer getMarkerHandler() { refuseHandler(); }
    virtual tOpcodeHandlerPointer getMeshHandler() { refuseHandler(); }
    virtual tOpcodeHandlerPointer getNURBSCurveHandler() { refuseHandler(); }
    virtual tOpcodeHandlerPointer getNURBSSurfaceHandler() { refuseHandler(); }
    virtual tOpcodeHandlerPointer getPolyCylinderHandler() { refuseHandler(); }
    virtual tOpcodeHandlerPointer getPolygonHandler() { refuseHandler(); }
    virtual tOpcodeHandlerPointer getPolylineHandler() { refuseHandler(); }
    virtual tOpcodeHandlerPointer getShellHandler() { refuseHandler(); }
    virtual tOpcodeHandlerPointer getSphereHandler() { refuseHandler(); }
    virtual tOpcodeHandlerPointer getSpotLightHandler() { refuseHandler(); }
    virtual tOpcodeHandlerPointer getTextHandler() { refuseHandler(); }
    // Independent of getTextHandler(): overriding that one leaves this one refusing.
    virtual tOpcodeHandlerPointer getTextWithEncodingHandler() { refuseHandler(); }
};

} // namespace GVZToolkit
