#pragma once

#include "gvz/publisher/model/HandlerBuilder.h"

namespace GVZToolkit {

/// Hands out handlers for the features of a scene: its textures.
class GVZFeatureHandlerBuilder
{
public:
    virtual ~GVZFeatureHandlerBuilder() = default;

    virtual tOpcodeHandlerPointer getTextureHandler() { refuseHandler(); }
    virtual std::unique_ptr<TK_Matrix> getTextureMatrixHandler() { refuseHandler(); }
};

} // namespace GVZToolkit
