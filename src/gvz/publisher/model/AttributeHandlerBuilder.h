/*
 * Gives each attribute getter a default body that throws by way of refuseHandler(). A concrete
 * builder overrides the getters that it can serve, and a caller learns of an unsupported kind when
 * it calls, not when it compiles.
 */
#pragma once

#include "gvz/publisher/model/HandlerBuilder.h"

namespace GVZToolkit {

/// Hands out handlers for the attributes of a scene: how its geometry looks.
class GVZAttributeHandlerBuilder
{
public:
    // Virtual, so that a builder can be deleted through a pointer to this class.
    virtual ~GVZAttributeHandlerBuilder() = default;

    // No return statement is needed, since refuseHandler() is [[noreturn]]. Its default argument
    // is evaluated at the call, so the exception names this getter; calling it through a shared
    // helper would name the helper instead.
    virtual tOpcodeHandlerPointer getCameraHandler() { refuseHandler(); }
    // Returns the concrete type, so that a caller can set mask, gloss and channels without a cast.
    // An override must repeat this exact return type, because std::unique_ptr has no covariant
    // returns.
    virtual std::unique_ptr<TK_Color> getColorHandler() { refuseHandler(); }
    virtual tOpcodeHandlerPointer getColorMapHandler() { refuseHandler(); }
    virtual tOpcodeHandlerPointer getColorRGBHandler() { refuseHandler(); }
    virtual tOpcodeHandlerPointer getEdgePatternHandler() { refuseHandler(); }
    virtual tOpcodeHandlerPointer getEdgeWeightHandler() { refuseHandler(); }
    virtual tOpcodeHandlerPointer getFacePatternHandler() { refuseHandler(); }
    virtual tOpcodeHandlerPointer getHandednessHandler() { refuseHandler(); }
    virtual tOpcodeHandlerPointer getHeuristicsHandler() { refuseHandler(); }
    virtual tOpcodeHandlerPointer getLinePatternHandler() { refuseHandler(); }
    virtual tOpcodeHandlerPointer getLineStyleHandler() { refuseHandler(); }
    virtual tOpcodeHandlerPointer getLineWeightHandler() { refuseHandler(); }
    virtual tOpcodeHandlerPointer getMarkerSizeHandler() { refuseHandler(); }
    virtual tOpcodeHandlerPointer getMarkerSymbolHandler() { refuseHandler(); }
    // Typed for the same reason: the reader fills in the elements before it gives the matrix up as
    // a general handler.
    virtual std::unique_ptr<TK_Matrix> getModellingMatrixHandler() { refuseHandler(); }
    virtual tOpcodeHandlerPointer getRenderingOptionsHandler() { refuseHandler(); }
    virtual tOpcodeHandlerPointer getSelectabilityHandler() { refuseHandler(); }
    virtual tOpcodeHandlerPointer getTextAlignmentHandler() { refuseHandler(); }
    virtual tOpcodeHandlerPointer getTextFontHandler() { refuseHandler(); }
    virtual tOpcodeHandlerPointer getTextPathHandler() { refuseHandler(); }
    virtual tOpcodeHandlerPointer getTextSpacingHandler() { refuseHandler(); }
    virtual tOpcodeHandlerPointer getUserOptionsHandler() { refuseHandler(); }
    virtual tOpcodeHandlerPointer getUnicodeOptionsHandler() { refuseHandler(); }
    // Comes back typed, so that mask and value can be set directly.
    virtual std::unique_ptr<TK_Visibility> getVisibilityHandler() { refuseHandler(); }
    virtual tOpcodeHandlerPointer getWindowHandler() { refuseHandler(); }
    virtual tOpcodeHandlerPointer getWindowFrameHandler() { refuseHandler(); }
    virtual tOpcodeHandlerPointer getWindowPatternHandler() { refuseHandler(); }
    // This and its closing counterpart return no handler. Each refuses by itself, so a builder
    // that supports the pair has to override both.
    virtual void openLocalLightAttributes() { refuseHandler(); }
    virtual void closeLocalLightAttributes() { refuseHandler(); }
    virtual tOpcodeHandlerPointer getViewHandler() { refuseHandler(); }
};

} // namespace GVZToolkit
